/*
 * Builds a demo panel of widgets whose pictures are painted in memory. The launcher button calls
 * create(), which stores the sound callback before build() fills a vertical layout from top to
 * bottom. The widgets' callbacks report through say(), which writes to status_, so none of them
 * may fire before build() has made that text.
 */
#include "engine/ui/UiTestPanel.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine {
namespace {

// A 12 x 12 box: a 3-pixel rim around a fill, both opaque.
SpriteFramePtr makeBox(const std::string& name, Color4B rim, Color4B fill) {
  const int n = 12, edge = 3;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Columns and rows 0 to 2 and 9 to 11 are rim, which leaves a fill of 6 x 6 pixels.
      const bool onRim = x < edge || y < edge || x >= n - edge || y >= n - edge;
      const bool corner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
      const Color4B c = onRim ? rim : fill;
      // Four bytes a pixel, row by row: x = 2, y = 1 starts at (12 + 2) * 4 = 56.
      std::uint8_t* p = &px[(y * n + x) * 4];
      // The four outermost corner pixels get alpha 0, which makes the box look slightly rounded.
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = corner ? 0 : c.a;
    }
  }
  auto frame = std::make_shared<SpriteFrame>();
  frame->name = name;
  frame->texture = Texture::fromPixels(n, n, std::move(px), name);
  frame->texture->setFilter(TextureFilter::Nearest);
  frame->rect = Rect(0, 0, n, n);
  frame->originalSize = {static_cast<float>(n), static_cast<float>(n)};
  return frame;
}

struct Boxes {
  SpriteFramePtr normal = makeBox("ui test box", {230, 230, 240, 255}, {60, 70, 110, 255});
  SpriteFramePtr pressed = makeBox("ui test box pressed", {255, 220, 80, 255}, {110, 120, 170, 255});
  SpriteFramePtr panel = makeBox("ui test panel", {200, 200, 220, 255}, {25, 28, 45, 235});
};

// Made on the first call and then shared, so opening the panel again creates no new textures.
const Boxes& boxes() {
  static const Boxes b;
  return b;
}

// Nine-slicing lets the one small box serve buttons of different sizes without stretching its
// corners.
std::shared_ptr<Button> boxButton(const std::string& title, Size size, float fontSize = 11) {
  auto b = Button::createWithFrames(boxes().normal, boxes().pressed);
  b->setNineSliceEnabled(true);
  b->setContentSize(size);
  b->setTitleText(title);
  b->setTitleFontSize(fontSize);
  b->setTitleOutline({0, 0, 0, 255}, 1);
  return b;
}

LayoutParameter centred(float top) {
  return {{0, top, 0, 0}, Gravity::CenterHorizontal};
}

}  // namespace

UiTestPanel::UiTestPanel() = default;

std::shared_ptr<UiTestPanel> UiTestPanel::create(PlaySound playSound) {
  auto p = std::make_shared<UiTestPanel>();
  p->playSound_ = std::move(playSound);
  p->build();
  return p;
}

std::shared_ptr<Button> UiTestPanel::createLauncher(PlaySound playSound) {
  auto launcher = boxButton("UI", {34, 18}, 10);
  launcher->setPosition(221, 339);
  // The callback holds the panel weakly, so it does not keep a closed panel alive. The shared
  // pointer around it gives copies of the callback one common record, and lets the lambda write to
  // it although its captures are const.
  auto open = std::make_shared<std::weak_ptr<UiTestPanel>>();
  launcher->setClickCallback([playSound = std::move(playSound), open](Widget& w) {
    // Does nothing while an earlier panel is still alive, or when the launcher has no parent to
    // put one in.
    if (!open->expired() || !w.parent()) return;
    auto panel = create(playSound);
    *open = panel;
    w.parent()->addChild(panel, 200);
  });
  return launcher;
}

void UiTestPanel::say(const std::string& text) {
  status_->setText(text);
}

void UiTestPanel::build() {
  setContentSize({220, 334});
  setAnchorPoint({0.5f, 0.5f});
  setPosition(120, 175);
  setLayoutType(Type::Vertical);
  setBackgroundFrame(boxes().panel);
  setTouchEnabled(true);  // a modal panel: nothing behind it takes touches

  auto title = Text::create("UI WIDGETS", "Arial Black", 14);
  title->setOutline({0, 0, 0, 255}, 2);
  title->setTextColor({255, 220, 80});
  title->setLayoutParameter(centred(8));
  addChild(title);

  auto fieldBox = Layout::create();
  fieldBox->setContentSize({180, 24});
  fieldBox->setBackgroundColor({0, 0, 0}, 170);
  fieldBox->setLayoutParameter(centred(6));
  auto field = TextField::create("Type here", "DejaVu Sans", 11);
  field->setContentSize({170, 20});
  // The centre of the 180 x 24 box: widgets are anchored in their middle, so the 170 x 20 field
  // leaves 5 at each side and 2 above and below.
  field->setPosition(90, 12);
  field->setEventCallback([this](TextField& f, TextField::Event e) {
    if (e == TextField::Event::Attached) say("Typing...");
    if (e == TextField::Event::Inserted || e == TextField::Event::Deleted) say("Typed: " + f.text());
    if (e == TextField::Event::Detached) say("Done typing");
  });
  fieldBox->addChild(field);
  addChild(fieldBox);

  auto row = Layout::create(Type::Horizontal);
  row->setContentSize({200, 28});
  row->setLayoutParameter(centred(6));
  auto counter = boxButton("Count", {95, 28});
  counter->setLayoutParameter({{0, 0, 0, 0}, Gravity::CenterVertical});
  counter->setClickCallback([this](Widget&) { say("Count: " + std::to_string(++count_)); });
  auto sound = boxButton("Sound", {95, 28});
  // The gap of 10 fills the row exactly: 95 + 10 + 95 = 200.
  sound->setLayoutParameter({{10, 0, 0, 0}, Gravity::CenterVertical});
  sound->setClickCallback([this](Widget&) {
    // A missing callback counts as id 0, so it ends in the same message as an effect that did not
    // play.
    const std::uint32_t id = playSound_ ? playSound_() : 0;
    say(id ? "Effect " + std::to_string(id) + " playing" : "No sound: the effect is missing");
  });
  row->addChild(counter);
  row->addChild(sound);
  addChild(row);

  status_ = Text::create("Tap, drag and type", "DejaVu Sans", 10);
  status_->setLayoutParameter(centred(6));
  addChild(status_);

  auto list = ListView::create();
  list->setContentSize({180, 120});
  list->setBackgroundColor({0, 0, 0}, 120);
  list->setBounceEnabled(true);
  list->setItemsMargin(4);
  list->setItemGravity(Gravity::CenterHorizontal);
  list->setLayoutParameter(centred(6));
  for (int i = 1; i <= 12; ++i) list->pushBackItem(boxButton("Item " + std::to_string(i), {160, 24}, 10));
  // The index counts from 0 and the titles from 1, so index 0 reports "Item 1".
  list->setSelectCallback([this](ListView&, int index) { say("Item " + std::to_string(index + 1)); });
  addChild(list);

  auto strip = ScrollView::create(ScrollView::Direction::Horizontal);
  strip->setContentSize({180, 36});
  // Ten swatches at steps of 40, plus the first gap of 4, make 404; the view shows 180 of it, so
  // there is something to scroll.
  strip->setInnerContainerSize({10 * 40 + 4, 36});
  strip->setBackgroundColor({0, 0, 0}, 120);
  strip->setBounceEnabled(true);
  strip->setLayoutParameter(centred(6));
  for (int i = 0; i < 10; ++i) {
    auto swatch = ImageView::createWithFrame(boxes().normal);
    swatch->setNineSliceEnabled(true);
    swatch->setContentSize({34, 28});
    // Centre of the swatch: a gap of 4, then half its width of 34. The first is centred at 21 and
    // covers 4 to 38, the last at 381 and covers 364 to 398.
    swatch->setPosition(4 + i * 40.0f + 17, 18);
    // Both casts stay within a byte: at i = 9 red is 60 + 171 = 231 and green 230 - 135 = 95.
    swatch->setColor({static_cast<std::uint8_t>(60 + i * 19), static_cast<std::uint8_t>(230 - i * 15), 160});
    strip->addContent(swatch);
  }
  addChild(strip);

  auto close = boxButton("Close", {80, 26});
  close->setLayoutParameter(centred(8));
  // Once the removed panel is freed, the launcher's weak pointer expires and its next click builds
  // a fresh one, with the count back at 0.
  close->setClickCallback([this](Widget&) { removeFromParent(); });
  addChild(close);
}

}  // namespace engine
