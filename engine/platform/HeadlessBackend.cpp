/*
 * Runs frames against a surface in memory instead of a window. open creates the surface and its
 * software renderer and installs the painter, pollEvents delivers just the queued events, and
 * present does no more than advance the frame count. close undoes open and also cleans up after
 * one that failed halfway.
 */
#include "engine/platform/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPainter.h"
#include "engine/scene/Director.h"

namespace engine {

HeadlessBackend::~HeadlessBackend() {
  close();
}

bool HeadlessBackend::open(const std::string&, const SurfaceAttributes&, std::string* error) {
  close();
  Director& director = Director::instance();
  const Size design = director.designSize();
  // Rounded up so a fractional design size still fits: 320.5 becomes 321.
  const int width = static_cast<int>(std::ceil(design.width));
  const int height = static_cast<int>(std::ceil(design.height));
  // ARGB8888: the software renderer's blitters have fast paths for it (none
  // for RGBA, which falls to the generic blitter).
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // One test covers both failures, since close() above left renderer_ null. The error text is read
  // before close() makes further SDL calls.
  if (!renderer_) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  director.setWindowSize({static_cast<float>(width), static_cast<float>(height)});
  RenderPainter::Options options;
  options.outputFormat = SDL_PIXELFORMAT_ARGB8888;
  RenderPainter::install(renderer_, options);
  fullscreen_ = false;
  scale_ = 1;
  setCurrent(this);
  return true;
}

void HeadlessBackend::setWindowScale(int scale) {
  scale_ = std::clamp(scale, 1, kMaxScale);
}

void HeadlessBackend::close() {
  // Another control may have become current since; that one is left in place.
  if (current() == this) setCurrent(nullptr);
  RenderPainter::uninstall(renderer_);  // its textures go with the renderer
  // The renderer draws into the surface, so it is destroyed first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool HeadlessBackend::pollEvents(Application& app) {
  return deliverScripted(app);
}

float HeadlessBackend::frameTime() {
  return static_cast<float>(Director::instance().animationInterval());
}

void HeadlessBackend::present() {
  countFrame();
}

}  // namespace engine
