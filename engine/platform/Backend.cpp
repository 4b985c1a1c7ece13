#include "engine/platform/Backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/render/RenderPainter.h"
#include "engine/scene/Director.h"

namespace engine {

bool Backend::writeScreenshot(const std::filesystem::path& file, std::string* error) const {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!Director::instance().painter())
    return fail("this build draws nothing yet, so there is no picture to write");
  SDL_Renderer* renderer = sdlRenderer();
  if (!renderer) return fail("no renderer");
  // A window's back buffer is undefined once presented: draw the frame again.
  if (auto* painter = dynamic_cast<RenderPainter*>(Director::instance().painter())) painter->repaint();
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return fail(SDL_GetError());
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  if (!shot) return fail(SDL_GetError());
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
    return fail(SDL_GetError());
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) return fail(IMG_GetError());
  return true;
}

}  // namespace engine
