#include "game/gui/drawing/GuiCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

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

// Every size and outline of text that a run shows (GameTextLabel's 12 with 2
// included), the ones a run starts with first.
struct TextStyle {
  int size = 0;
  int outline = 0;
};
constexpr TextStyle kRunTextStyles[] = {{12, 2}, {8, 1}, {10, 2}, {16, 2}, {14, 2}, {40, 2}, {7, 1}, {9, 1}};

}  // namespace

int runTextStyleCount() {
  return static_cast<int>(std::size(kRunTextStyles));
}

void prepareRunTextStyle(int index) {
  if (index < 0 || index >= runTextStyleCount()) return;
  const TextStyle& style = kRunTextStyles[index];
  engine::FontLibrary::shared().prepare("Arial Black", style.size, style.outline);
}

void placeInColumn(engine::Widget& widget, float top, float bottom) {
  engine::LayoutParameter parameter;
  parameter.gravity = engine::Gravity::CenterHorizontal;
  parameter.margin.top = top;
  parameter.margin.bottom = bottom;
  widget.setLayoutParameter(parameter);
}

bool countTowards(int& shown, int target, float& accumulator) {
  if (shown == target) return false;
  const int diff = target - shown;
  const float step = static_cast<float>(diff) * 7.0f / 60.0f + accumulator;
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
