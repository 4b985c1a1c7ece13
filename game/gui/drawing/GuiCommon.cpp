#include "game/gui/drawing/GuiCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/FontLibrary.h"
#include "engine/scene/Director.h"
#include "engine/scene/actions/Actions.h"
#include "engine/ui/Widget.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"

namespace vexlo::plugin_Morvalen::gui {

namespace act = engine::actions;

engine::Size stageSize() {
  return engine::Director::instance().visibleSize();
}

engine::Vec2 stageCentre() {
  const engine::Size s = stageSize();
  return {s.width * 0.5f, s.height * 0.5f};
}

void openPanel(engine::Node& panel) {
  panel.setAnchorPoint({0.5f, 0.5f});
  panel.setPosition(stageCentre());
  panel.setOpacity(0);
  panel.setScale(0.8f);
  // Both actions run side by side, so the panel is fully opaque 0.1 s before it reaches full size.
  panel.startAction(act::easeOut(4.0f, act::scaleTo(0.3f, 1.0f)));
  panel.startAction(act::fadeTo(0.2f, 255));
}

std::shared_ptr<TextVexlo> centredText(const std::string& text, float size, int outline, engine::Size area) {
  auto widget = TextVexlo::create(text, "Arial Black", size, outline, area, engine::TextHAlign::Center,
                                  engine::TextVAlign::Center);
  widget->setAnchorPoint({0.5f, 0.5f});
  return widget;
}

namespace {

constexpr std::string_view kPrintable =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr std::string_view kCapitals = kPrintable.substr(0, 26);
// Glyphs a step: an outlined glyph is stroked (some 100 us at these sizes),
// a plain one only rendered.
constexpr std::size_t kOutlinedPerStep = 16;

// A size of text, its outline, and the characters it shows, in "Arial Black"
// (the pack's font).
struct TextStyle {
  int size = 0;
  int outline = 0;
  bool capitalsOnly = false;
};
// GameTextLabel's 12 with 2, the lessons' 8 with 1, the HUD's and the
// windows' 10, 12 and 16 with 2; the menu has the others open already.
constexpr TextStyle kRunStart[] = {{12, 2}, {8, 1}, {10, 2}, {16, 2}};
// The results' title ("MISSION COMPLETE", "GAME OVER") and counts.
constexpr TextStyle kResults[] = {{40, 2, true}, {14, 2}};

std::span<const TextStyle> stylesOf(TextStyles styles) {
  if (styles == TextStyles::Results) return kResults;
  return kRunStart;
}

std::string_view charactersOf(const TextStyle& style) {
  return style.capitalsOnly ? kCapitals : kPrintable;
}

// Each style is two fonts: the plain one in one step, the outlined one in
// steps of kOutlinedPerStep glyphs.
int stepsOf(const TextStyle& style) {
  return 1 + static_cast<int>((charactersOf(style).size() + kOutlinedPerStep - 1) / kOutlinedPerStep);
}

}  // namespace

int preparationSteps(TextStyles styles) {
  int steps = 0;
  for (const TextStyle& style : stylesOf(styles)) steps += stepsOf(style);
  return steps;
}

void prepareTextStyles(TextStyles styles, int step) {
  if (step < 0) return;
  for (const TextStyle& style : stylesOf(styles)) {
    const int steps = stepsOf(style);
    if (step >= steps) {
      step -= steps;
      continue;
    }
    const std::string_view all = charactersOf(style);
    engine::FontLibrary& fonts = engine::FontLibrary::shared();
    if (step == 0) {
      fonts.prepare("Arial Black", style.size, 0, std::string(all));
    } else {
      const std::size_t from = static_cast<std::size_t>(step - 1) * kOutlinedPerStep;
      fonts.prepare("Arial Black", style.size, style.outline, std::string(all.substr(from, kOutlinedPerStep)));
    }
    return;
  }
}

void placeInColumn(engine::Widget& widget, float top, float bottom) {
  engine::LayoutParameter parameter;
  parameter.gravity = engine::Gravity::CenterHorizontal;
  parameter.margin.top = top;
  parameter.margin.bottom = bottom;
  widget.setLayoutParameter(parameter);
}

// From 0 towards 100 the first step is 11.67, so shown becomes 11 and the accumulator restarts at
// 0.
bool countTowards(int& shown, int target, float& accumulator) {
  if (shown == target) return false;
  const int diff = target - shown;
  const float step = static_cast<float>(diff) * 7.0f / 60.0f + accumulator;
  // The extra half unit speeds up small gaps. With a gap of 1 the accumulator goes to 0.62, then
  // 1.23, so the second call moves the counter; without it that would take nine calls.
  if (static_cast<int>(step) != 0)
    accumulator = step;
  else
    accumulator = step + 0.5f * (step > 0.0f ? 1.0f : (step < 0.0f ? -1.0f : 0.0f));
  const int whole = static_cast<int>(accumulator);
  if (whole == 0) return false;  // the fraction carries over
  if (std::abs(whole) > std::abs(diff)) accumulator = static_cast<float>(diff);
  // Truncating the float sum may overshoot a falling count by one; the next
  // steps bring it back, as the counters always did.
  shown = static_cast<int>(static_cast<float>(shown) + accumulator);
  accumulator = 0.0f;
  return true;
}

void playClick() {
  if (GameSoundManager* sound = GameEngine::instance()->getSoundManager())
    sound->playSfx("sfx/coin1", false, 1.0f, 0.0f, 0.5f);
}

std::string clockText(int seconds) {
  seconds = std::max(0, seconds);
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  char text[32];
  if (hours > 0)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds % 60);
  return text;
}

}  // namespace vexlo::plugin_Morvalen::gui
