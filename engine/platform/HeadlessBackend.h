#pragma once
// Frames without a window: each stands for exactly one animation interval,
// none waits, input comes from a script or from queue(), and the software
// renderer draws into an RGBA surface of the design size. Its window control
// only remembers what it was asked (the surface keeps the design size), as
// a window would report it.
#include <cstdint>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/WindowControl.h"

struct SDL_Surface;

namespace engine {

class HeadlessBackend : public Backend, public WindowControl {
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

  bool isFullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool hasWindowScale() const override { return true; }
  int windowScale() const override { return scale_; }
  // As if on a screen four times the design size.
  int maxWindowScale() const override { return kMaxScale; }
  void setWindowScale(int scale) override;
  static constexpr int kMaxScale = 4;

 private:
  bool fullscreen_ = false;
  int scale_ = 1;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
