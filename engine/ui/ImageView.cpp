/*
 * Shows one sprite frame by leaving the drawing to a NineSlice and the size to Widget. setFrame()
 * takes over the frame's natural size as long as setContentSize() has not been called, and draw()
 * fills the content rectangle with the displayed colour and the clamped opacity.
 */
#include "engine/ui/ImageView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

ImageView::ImageView() {
  image_.setEnabled(false);
}

std::shared_ptr<ImageView> ImageView::create(const std::string& frameName) {
  auto v = std::make_shared<ImageView>();
  if (!frameName.empty()) v->loadFrame(frameName);
  return v;
}

std::shared_ptr<ImageView> ImageView::createWithFrame(SpriteFramePtr frame) {
  auto v = std::make_shared<ImageView>();
  v->setFrame(std::move(frame));
  return v;
}

bool ImageView::loadFrame(const std::string& frameName) {
  SpriteFramePtr frame = SpriteFrameCache::shared().find(frameName);
  if (!frame) {
    logWarning("ui", "ImageView: no sprite frame named " + frameName);
    // The picture shown before stays when the lookup fails.
    return false;
  }
  setFrame(std::move(frame));
  return true;
}

void ImageView::setFrame(SpriteFramePtr frame) {
  image_.setFrame(std::move(frame));
  // Goes past this class's own setContentSize(), which would set sizeSet_ and keep the next frame
  // from bringing its own size.
  if (!sizeSet_) Widget::setContentSize(image_.naturalSize());
}

void ImageView::setContentSize(Size size) {
  sizeSet_ = true;
  Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Color3B c = displayedColor();
  const auto alpha =
      static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(opacity, 0.0f), 1.0f) * 255.0f));
  const Size s = contentSize();
  image_.draw(renderer, Rect(0, 0, s.width, s.height), world, {c.r, c.g, c.b, alpha});
}

}  // namespace engine
