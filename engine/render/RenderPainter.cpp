/*
 * Turns a frame handed over by the director into Renderer calls. A painter makes its renderer the
 * active one when built and again for every frame; paintFrame then opens a frame, lets paintScenes
 * visit one scene or both, and closes it. With drawAtDesignSize the scenes pass through an
 * intermediate texture first. The last frame is kept so that repaint can run the same path again.
 */
#include "engine/render/RenderPainter.h"

#include <SDL2/SDL_render.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

RenderPainter::RenderPainter(SDL_Renderer* sdl) : RenderPainter(sdl, Options{}) {}

RenderPainter::RenderPainter(SDL_Renderer* sdl, Options options)
    : options_(options), renderer_(sdl, options.outputFormat) {
  Renderer::setActive(&renderer_);
}

RenderPainter::~RenderPainter() {
  // install builds the new painter, which makes its own renderer active, before the director takes
  // it, so an older painter destroyed after that must leave the new registration alone.
  if (Renderer::active() == &renderer_) Renderer::setActive(nullptr);
}

void RenderPainter::install(SDL_Renderer* sdl) {
  install(sdl, Options{});
}

void RenderPainter::install(SDL_Renderer* sdl, Options options) {
  if (!sdl) return;
  Director::instance().setPainter(std::make_unique<RenderPainter>(sdl, options));
}

void RenderPainter::uninstall(SDL_Renderer* sdl) {
  auto* painter = dynamic_cast<RenderPainter*>(Director::instance().painter());
  if (painter && painter->renderer_.sdl() == sdl) Director::instance().setPainter(nullptr);
}

void RenderPainter::paintFrame(const FrameToPaint& frame) {
  Renderer::setActive(&renderer_);
  last_ = frame;
  painted_ = true;
  const Director& director = Director::instance();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.sdl(), &w, &h);
  const Viewport& view = director.viewport();
  // The director's area is used only if its window and design sizes agree with this output;
  // otherwise beginFrame gets null and works out a centred fit itself.
  const bool matches = static_cast<int>(view.window().width) == w &&
                       static_cast<int>(view.window().height) == h && view.design() == frame.designSize;
  const Rect area = view.area();
  const Size d = frame.designSize;
  if (options_.drawAtDesignSize) {
    const int dw = static_cast<int>(d.width), dh = static_cast<int>(d.height);
    if (!designTarget_ || designTarget_->width() != dw || designTarget_->height() != dh) {
      designTarget_ = Texture::makeTarget(dw, dh, "design area");
      // Whole-number window scales (the default) keep the pixels square.
      if (designTarget_) designTarget_->setFilter(TextureFilter::Nearest);
    }
    // Checked before beginFrame, so an unusable target falls through to direct drawing with no
    // frame left open.
    if (designTarget_ && designTarget_->sdlTexture(renderer_)) {
      // The design area is drawn over whole and opaque: only the bars are cleared.
      renderer_.beginFrame(frame.designSize, matches ? &area : nullptr, true);
      renderer_.beginTarget(*designTarget_, Color4B{0, 0, 0, 255});
      paintScenes(frame);
      renderer_.endTarget();
      TextureQuad whole;
      whole.rect = {0, 0, d.width, d.height};
      renderer_.drawQuad(*designTarget_, whole, {0, 0, d.width, d.height}, Affine::identity(),
                         Color4B{255, 255, 255, 255}, BlendMode::Opaque);
      renderer_.endFrame();
      return;
    }
  }
  renderer_.beginFrame(frame.designSize, matches ? &area : nullptr);
  paintScenes(frame);
  renderer_.endFrame();
}

void RenderPainter::paintScenes(const FrameToPaint& frame) {
  const Size d = frame.designSize;
  if (frame.outgoing && frame.transition < 1.0f) {
    // With a design width of 800 and a transition of 0.25, edge is 200: the outgoing scene shows
    // from 200 to 800, the new one from 0 to 200. Both are clipped, not moved.
    const float edge = d.width * frame.transition;
    renderer_.pushClipRect({edge, 0, d.width - edge, d.height});
    frame.outgoing->visit(renderer_, Affine::identity(), 1.0f);
    renderer_.popClipRect();
    renderer_.pushClipRect({0, 0, edge, d.height});
    if (frame.scene) frame.scene->visit(renderer_, Affine::identity(), 1.0f);
    renderer_.popClipRect();
  } else if (frame.scene) {
    frame.scene->visit(renderer_, Affine::identity(), 1.0f);
  }
}

void RenderPainter::repaint() {
  if (painted_) paintFrame(last_);
}

}  // namespace engine
