/*
 * Queues drawing into a texture, reads it back and shows it as a node. The begin calls go through
 * start, which remembers the renderer in drawing_; drawNode and end work on that renderer and do
 * nothing while it is null. readPixels instead talks to SDL directly, once the queue has run.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_render.h>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderTexture::RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  auto texture = Texture::makeTarget(width, height, "render target");
  if (!texture) return nullptr;
  auto rt = std::make_shared<RenderTexture>();
  rt->texture_ = std::move(texture);
  rt->setContentSize(rt->texture_->size());
  return rt;
}

void RenderTexture::begin(Renderer* renderer) {
  start(renderer, std::nullopt);
}

void RenderTexture::beginWithClear(Color4B clear, Renderer* renderer) {
  start(renderer, clear);
}

void RenderTexture::start(Renderer* renderer, std::optional<Color4B> clear) {
  if (drawing_) {
    logWarning("render", "render target begun twice; ending the first");
    // Each beginTarget pushes an output that one endTarget must pop, so the first pass is closed
    // before another opens.
    end();
  }
  Renderer* r = renderer ? renderer : Renderer::active();
  if (!r) {
    logWarning("render", "render target: no renderer to draw with");
    return;
  }
  // Set even if beginTarget rejects the texture: the renderer then pushes an output that drops
  // drawing, and end() still has to pop it.
  drawing_ = r;
  r->beginTarget(*texture_, clear);
}

void RenderTexture::drawNode(Node& node) {
  if (drawing_) node.visit(*drawing_, Affine::identity(), 1.0f);
}

void RenderTexture::end() {
  if (!drawing_) return;
  drawing_->endTarget();
  drawing_ = nullptr;
}

std::vector<std::uint8_t> RenderTexture::readPixels(Renderer* renderer) {
  Renderer* r = renderer ? renderer : Renderer::active();
  if (!r || !r->sdl()) {
    logWarning("render", "render target: no renderer to read back with");
    return {};
  }
  r->flush();  // does nothing inside a pass, where everything before has run
  SDL_Renderer* sdl = r->sdl();
  SDL_Texture* tex = texture_->sdlTexture(*r);
  if (!tex) return {};
  // Between begin and end the flush may have left this very texture as SDL's target, and commands
  // queued later rely on the target and clip found here.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  SDL_Rect clip;
  SDL_RenderGetClipRect(sdl, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(sdl);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture_->width()) * texture_->height() * 4);
  SDL_SetRenderTarget(sdl, tex);
  const SDL_Rect area{0, 0, texture_->width(), texture_->height()};  // without the software renderer's border
  if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), texture_->width() * 4) != 0) {
    logError("render", std::string("render target read-back failed: ") + SDL_GetError());
    pixels.clear();
  }
  SDL_SetRenderTarget(sdl, previous);
  // Restored after the target, because switching targets can replace the clip rectangle.
  SDL_RenderSetClipRect(sdl, clipped ? &clip : nullptr);
  return pixels;
}

void RenderTexture::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Color3B c = displayedColor();
  // Clamped before the cast to a byte: an opacity of 1.2 would give 306 and wrap to 50. Half
  // opacity gives 127.5, rounded to 128.
  const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
  const Size s = texture_->size();
  renderer.drawQuad(*texture_, {{0, 0, s.width, s.height}}, {0, 0, s.width, s.height}, world,
                    {c.r, c.g, c.b, a});
}

void RenderTexture::visitContent(Renderer& renderer, const Affine& world, float opacity) {
  draw(renderer, world, opacity);
}

}  // namespace engine
