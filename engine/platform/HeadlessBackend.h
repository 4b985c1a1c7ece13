#pragma once
// Frames without a window: each stands for exactly one animation interval,
// none waits, input comes from a script or from queue(), and the software
// renderer draws into an RGBA surface of the design size.
#include <cstdint>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/InputScript.h"

struct SDL_Surface;

namespace engine {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() = default;
  ~HeadlessBackend() override;

  // Events run, in the order given, just before their frame (frame numbers
  // count from 0). Events for a frame already past run before the next one.
  void queue(const InputEvent& event);
  void queue(const std::vector<InputEvent>& events);
  std::size_t eventsDelivered() const { return delivered_; }
  // The index of the frame about to run.
  std::uint64_t frame() const { return frame_; }

  bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) override;
  void close() override;
  bool pollEvents(Application& app) override;
  float frameTime() override;
  void present() override;
  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  bool isHeadless() const override { return true; }
  SDL_Surface* surface() const { return surface_; }

 private:
  void deliver(const InputEvent& event, Application& app, bool& quit);

  std::vector<InputEvent> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
  std::size_t delivered_ = 0;
  std::uint64_t frame_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
