/*
 * Stacks a panel's widget children in a column or row, and paints an optional colour and picture
 * behind them. Positions are in the container's own space with y growing upwards, so a column
 * starts at the area's height and works down. visitContent runs the layout on each visit, before
 * passing on to the base class, so changed sizes and margins take effect without any notice to the
 * layout. arrange is static and keeps no state, so it can also lay out another node's children.
 */
#include "engine/ui/Layout.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Layout::Layout() {
  setAnchorPoint({0, 0});
}

std::shared_ptr<Layout> Layout::create(Type type) {
  auto l = std::make_shared<Layout>();
  l->setLayoutType(type);
  return l;
}

void Layout::setBackgroundColor(Color3B color, std::uint8_t opacity) {
  background_ = Color4B{color.r, color.g, color.b, opacity};
}

// A missing frame is still passed on as null, so a failed lookup also removes the picture shown
// before.
bool Layout::setBackgroundImage(const std::string& frameName, bool nineSlice, const Rect& capInsets) {
  SpriteFramePtr frame = SpriteFrameCache::shared().find(frameName);
  if (!frame) logWarning("ui", "Layout: no sprite frame named " + frameName);
  setBackgroundFrame(frame, nineSlice, capInsets);
  return frame != nullptr;
}

void Layout::setBackgroundFrame(SpriteFramePtr frame, bool nineSlice, const Rect& capInsets) {
  image_.setFrame(std::move(frame));
  image_.setEnabled(nineSlice);
  image_.setCapInsets(capInsets);
}

void Layout::doLayout() {
  if (type_ != Type::Absolute) arrange(*this, contentSize(), type_);
}

void Layout::arrange(Node& container, Size area, Type type) {
  if (type == Type::Absolute) return;
  float top = area.height;  // vertical: the next child goes below this
  float left = 0.0f;        // horizontal: ... right of this
  for (const auto& child : container.children()) {
    auto* w = dynamic_cast<Widget*>(child.get());
    if (!w) continue;
    // Scaled size is what takes up room; fabs keeps a mirrored widget's negative scale from moving
    // the cursor backwards.
    const Size cs{w->contentSize().width * std::fabs(w->scaleX()),
                  w->contentSize().height * std::fabs(w->scaleY())};
    const Vec2 ap = w->anchorPoint();
    const Margin& m = w->layoutParameter().margin;
    const Gravity g = w->layoutParameter().gravity;
    Vec2 p;
    if (type == Type::Vertical) {
      switch (g) {
        case Gravity::Right:
          p.x = area.width - m.right - (1 - ap.x) * cs.width;
          break;
        case Gravity::CenterHorizontal:
          p.x = (area.width - cs.width) * 0.5f + ap.x * cs.width + m.left - m.right;
          break;
        // Gravities meant for the other direction, such as Top in a column, also end up here.
        default:
          p.x = m.left + ap.x * cs.width;
          break;
      }
      // With top 200, a 40 high child anchored at 0.5 and margins of 10 above and 5 below, p.y is
      // 170 and the next child starts from 145. Neighbouring margins add up.
      p.y = top - m.top - (1 - ap.y) * cs.height;
      top = p.y - ap.y * cs.height - m.bottom;
    } else {
      p.x = left + m.left + ap.x * cs.width;
      switch (g) {
        case Gravity::Bottom:
          p.y = m.bottom + ap.y * cs.height;
          break;
        case Gravity::CenterVertical:
          p.y = (area.height - cs.height) * 0.5f + ap.y * cs.height + m.bottom - m.top;
          break;
        default:
          p.y = area.height - m.top - (1 - ap.y) * cs.height;
          break;
      }
      left = p.x + (1 - ap.x) * cs.width + m.right;
    }
    w->setPosition(p);
  }
}

void Layout::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size s = contentSize();
  const float o = std::fmin(std::fmax(opacity, 0.0f), 1.0f);
  if (background_ && background_->a > 0) {
    Color4B c = *background_;
    // The colour's own alpha is scaled: 200 at opacity 0.5 gives 100. Clamping o first keeps the
    // result within a byte.
    c.a = static_cast<std::uint8_t>(std::lround(c.a * o));
    renderer.drawSolidRect(Rect(0, 0, s.width, s.height), world, c);
  }
  if (image_.frame()) {
    const Color3B c = displayedColor();
    image_.draw(renderer, Rect(0, 0, s.width, s.height), world,
                {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(o * 255.0f))});
  }
}

void Layout::visitContent(Renderer& renderer, const Affine& world, float opacity) {
  doLayout();
  if (!clipping_) {
    Widget::visitContent(renderer, world, opacity);
    return;
  }
  const Size s = contentSize();
  // The clip needs the rectangle under world, and each push must meet its pop.
  renderer.pushClipRect(transformRect(Rect(0, 0, s.width, s.height), world));
  Widget::visitContent(renderer, world, opacity);
  renderer.popClipRect();
}

}  // namespace engine
