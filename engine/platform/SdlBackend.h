#pragma once
// A resizable desktop window. The design area is letterboxed into it (whole
// scales when they fit), F11 toggles full screen, the left mouse button is
// touch 0 and real fingers get ids from 1, focus loss is the background.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/platform/Backend.h"
#include "engine/scene/Math.h"

namespace engine {

class SdlBackend : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;

  bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) override;
  void close() override;
  bool pollEvents(Application& app) override;
  float frameTime() override;
  void present() override;
  SDL_Renderer* sdlRenderer() const override { return renderer_; }
  SDL_Window* window() const override { return window_; }
  bool isHeadless() const override { return false; }

 protected:
  // Hands every queued event to the dispatcher without waiting; false when
  // the window was closed.
  bool drainEvents(Application& app);
  // Shows the painted frame at once (present() then keeps to the interval).
  void showFrame();
  // A window of the design size at scale 1, neither resizable nor high-DPI:
  // the browser page scales its canvas itself.
  virtual bool designSizedWindow() const { return false; }

 private:
  void handle(const SDL_Event& event, Application& app, bool& quit);
  void updateWindowSize();
  // On X11: a lost display saves through Application::quitNow before exiting.
  void saveWhenTheDisplayGoes();
  void setBackground(bool background, Application& app);
  // Window points (mouse) or normalised coordinates (fingers) to design space.
  Vec2 pointToDesign(int x, int y) const;
  Vec2 fingerToDesign(float x, float y) const;
  int fingerId(SDL_FingerID finger);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool background_ = false;
  bool mouseDown_ = false;
  std::uint64_t lastFrame_ = 0;
  std::uint64_t frameStart_ = 0;
  std::unordered_map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace engine
