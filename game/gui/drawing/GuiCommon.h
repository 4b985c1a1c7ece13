#pragma once
// The look every window shares: the stage size, the panel's opening
// animation, outlined texts and the click sound.
#include <memory>
#include <string>

#include "engine/scene/Math.h"
#include "engine/ui/LayoutParameter.h"
#include "game/extensions/TextVexlo.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

namespace vexlo::plugin_Morvalen::gui {

engine::Size stageSize();
engine::Vec2 stageCentre();

// Anchor centre at the stage centre, opacity 0 and scale 0.8, then a scale
// to 1 over 0.3 s (ease-out, rate 4) beside a fade to 255 over 0.2 s.
void openPanel(engine::Node& panel);

// "Arial Black" with a black outline, centred, anchored at its centre.
std::shared_ptr<TextVexlo> centredText(const std::string& text, float size, int outline = 2,
                                       engine::Size area = {});

// The fonts a screen is about to write in, opened and their glyphs rendered
// ahead (FontLibrary::prepare) in the idle frames before it, one font a
// frame: steps 0 to preparationSteps() - 1. RunStart: the run's first frame,
// its HUD, lessons and windows (while the mission window shows); Results: the
// results of a run (while the player fades out).
enum class TextStyles { RunStart, Results };
int preparationSteps(TextStyles styles);
void prepareTextStyles(TextStyles styles, int step);

// A child of a vertical layout: centred horizontally with these margins.
void placeInColumn(engine::Widget& widget, float top, float bottom = 0.0f);

// One step of the gold counters, once per update (per frame, not per second):
// moves `shown` towards `target` by about 7/60 of the difference, whole
// units only; a fraction below one carries over in `accumulator`. True when
// `shown` changed.
bool countTowards(int& shown, int target, float& accumulator);

// "sfx/coin1" once at pitch 1, pan 0, gain 0.5: the sound of every GUI button.
void playClick();

// A run's length as a clock shows it: "0:07", "12:34", "1:02:03".
std::string clockText(int seconds);

}  // namespace vexlo::plugin_Morvalen::gui
