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

  bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) override;
  void close() override;
  bool pollEvents(Application& app) override;
  float frameTime() override;
  void present() override;
  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  bool isHeadless() const override { return true; }
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
