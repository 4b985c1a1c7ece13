#include "engine/platform/HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderPainter.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

HeadlessBackend::~HeadlessBackend() {
  close();
}

void HeadlessBackend::queue(const InputEvent& event) {
  // Keep the not yet delivered part sorted by frame, in order of arrival.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.frame,
                             [](std::uint64_t f, const InputEvent& e) { return f < e.frame; });
  events_.insert(at, event);
}

void HeadlessBackend::queue(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) queue(e);
}

bool HeadlessBackend::open(const std::string&, const SurfaceAttributes&, std::string* error) {
  close();
  Director& director = Director::instance();
  const Size design = director.designSize();
  const int width = static_cast<int>(std::ceil(design.width));
  const int height = static_cast<int>(std::ceil(design.height));
  // ARGB8888: the software renderer's blitters have fast paths for it (none
  // for RGBA, which falls to the generic blitter).
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  director.setWindowSize({static_cast<float>(width), static_cast<float>(height)});
  RenderPainter::Options options;
  options.outputFormat = SDL_PIXELFORMAT_ARGB8888;
  RenderPainter::install(renderer_, options);
  return true;
}

void HeadlessBackend::close() {
  RenderPainter::uninstall(renderer_);  // its textures go with the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

void HeadlessBackend::deliver(const InputEvent& e, Application& app, bool& quit) {
  EventDispatcher& input = EventDispatcher::shared();
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::TouchDown:
      input.touchBegan(e.id, e.location);
      break;
    case Kind::TouchMove:
      input.touchMoved(e.id, e.location);
      break;
    case Kind::TouchUp:
      input.touchEnded(e.id, e.location);
      break;
    case Kind::TouchCancel:
      input.touchCancelled(e.id, e.location);
      break;
    case Kind::KeyDown:
      input.keyPressed(e.code);
      break;
    case Kind::KeyUp:
      input.keyReleased(e.code);
      break;
    case Kind::Background:
      input.cancelAllTouches();
      app.onEnterBackground();
      break;
    case Kind::Foreground:
      app.onEnterForeground();
      break;
    case Kind::Quit:
      quit = true;
      break;
  }
}

bool HeadlessBackend::pollEvents(Application& app) {
  bool quit = false;
  while (!quit && next_ < events_.size() && events_[next_].frame <= frame_) {
    const InputEvent event = events_[next_++];
    ++delivered_;
    deliver(event, app, quit);
  }
  return !quit;
}

float HeadlessBackend::frameTime() {
  return static_cast<float>(Director::instance().animationInterval());
}

void HeadlessBackend::present() {
  ++frame_;
}

}  // namespace engine
