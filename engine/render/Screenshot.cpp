/*
 * Copies what SDL has drawn to its default output into a tightly packed RGBA buffer, and can write
 * that buffer out as a PNG. capture() runs the pending drawing, reads the pixels back, scales the
 * design area to the design size when asked, and copies the rows out. save() goes through
 * capture() and lends its buffer to SDL_image. Both return false on failure, with the reason in
 * the error string if the caller passed one.
 */
#include "engine/render/Screenshot.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool Screenshot::capture(Renderer& renderer, bool designView, Image& out, std::string* error) {
  SDL_Renderer* sdl = renderer.sdl();
  if (!sdl) return fail(error, "no renderer");
  // The recorded commands go to SDL first, then SDL's own batch runs; without both, the read below
  // could miss the latest drawing.
  renderer.flush();
  SDL_RenderFlush(sdl);
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  // SDL reads from the current target, so the default output is selected for the read and the
  // caller's target is put back afterwards.
  SDL_SetRenderTarget(sdl, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
    SDL_SetRenderTarget(sdl, previous);
    return fail(error, SDL_GetError());
  }
  SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  const bool read =
      whole && SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, whole->pixels, whole->pitch) == 0;
  SDL_SetRenderTarget(sdl, previous);
  if (!read) return fail(error, SDL_GetError());

  SDL_Surface* result = whole.get();
  SurfacePtr scaled(nullptr, &SDL_FreeSurface);
  if (designView) {
    const SDL_Rect area = renderer.viewport();
    const int dw = static_cast<int>(std::lround(renderer.designSize().width));
    const int dh = static_cast<int>(std::lround(renderer.designSize().height));
    if (area.w <= 0 || area.h <= 0 || dw <= 0 || dh <= 0) return fail(error, "nothing drawn yet");
    scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled) return fail(error, SDL_GetError());
    // A surface with alpha blends by default, which would darken translucent pixels against the
    // empty destination; this makes the blit a plain copy.
    SDL_SetSurfaceBlendMode(whole.get(), SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 0, dw, dh};
    if (SDL_BlitScaled(whole.get(), &area, scaled.get(), &dst) != 0) return fail(error, SDL_GetError());
    result = scaled.get();
  }
  out.width = result->w;
  out.height = result->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Rows are copied one at a time because the surface's pitch may be larger than width * 4, while
  // the output has no padding.
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(
        out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
        static_cast<const std::uint8_t*>(result->pixels) + static_cast<std::size_t>(y) * result->pitch,
        static_cast<std::size_t>(out.width) * 4);
  }
  return true;
}

bool Screenshot::save(Renderer& renderer, const std::filesystem::path& file, bool designView,
                      std::string* error) {
  Image image;
  if (!capture(renderer, designView, image, error)) return false;
  // The surface borrows the pixels of `image`, which is declared first and so outlives it.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32),
                     &SDL_FreeSurface);
  if (!surface) return fail(error, SDL_GetError());
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) return fail(error, IMG_GetError());
  return true;
}

}  // namespace engine
