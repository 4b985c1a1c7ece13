/*
 * Carries queued input events to the event dispatcher and the application, and saves the painted
 * frame as a PNG. events_ holds the queue and next_ marks the first event not yet delivered; queue
 * inserts behind that mark, and deliverScripted advances it while events are due. deliver is the
 * one point where an event is counted, shown to the tap and passed on.
 */
#include "engine/platform/Backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/render/RenderPainter.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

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
  // The deleter frees the surface on each of the return paths below.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  if (!shot) return fail(SDL_GetError());
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
    return fail(SDL_GetError());
  if (IMG_SavePNG(shot.get(), file.string().c_str()) != 0) return fail(IMG_GetError());
  return true;
}

void Backend::queue(const InputEvent& event) {
  // Keep the not yet delivered part sorted by frame, in order of arrival.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), event.frame,
                             [](std::uint64_t f, const InputEvent& e) { return f < e.frame; });
  // upper_bound puts the event behind those of the same frame: with 3, 5, 5 pending, another 5
  // goes last and a 2 goes first.
  events_.insert(at, event);
}

void Backend::queue(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) queue(e);
}

void Backend::dropScripted() {
  events_.clear();
  next_ = 0;
}

bool Backend::deliverScripted(Application& app) {
  bool quit = false;
  while (!quit && next_ < events_.size() && events_[next_].frame <= frame_) {
    // Copied, and next_ advanced, before delivery: a handler that calls queue or dropScripted
    // changes events_, which would leave a reference dangling.
    const InputEvent event = events_[next_++];
    deliver(event, app, quit);
  }
  // Delivered events are not needed again; a long bot run queues many.
  if (next_ > 4096 && next_ * 2 > events_.size()) {
    // More than half the vector goes at once, so fewer events are moved than removed: with next_
    // at 5000 of 9000, 4000 move down.
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
  return !quit;
}

void Backend::deliver(const InputEvent& e, Application& app, bool& quit) {
  ++delivered_;
  if (tap_) {
    InputEvent stamped = e;
    // The tap gets the frame of actual delivery: an event queued for frame 3 but run at frame 7 is
    // recorded as 7.
    stamped.frame = frame_;
    tap_(stamped);
  }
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
    case Kind::Text:
      input.textEntered(e.text);
      break;
    case Kind::Stick:
      input.stickMoved(e.location);
      break;
    case Kind::Background:
      // Touches are cancelled before the application hears of the background, so none is still
      // held down when it does.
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

}  // namespace engine
