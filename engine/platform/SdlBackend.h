#pragma once
// A resizable desktop window. The design area is letterboxed into it (whole
// scales when they fit), F11 toggles full screen, the left mouse button is
// touch 0 and real fingers get ids from 1, focus loss is the background
// (and only focus coming back is the foreground); typed text and gamepads
// arrive as input events too. A window whose frames are stopped paints its
// last frame again when it is uncovered or resized.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/platform/Backend.h"
#include "engine/platform/SdlGamepads.h"
#include "engine/platform/WindowControl.h"
#include "engine/scene/Math.h"

namespace engine {

class SdlBackend : public Backend, public WindowControl {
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

  bool isFullscreen() const override;
  void setFullscreen(bool on) override;
  bool hasWindowScale() const override { return true; }
  int windowScale() const override;
  int maxWindowScale() const override;
  void setWindowScale(int scale) override;
  // Unfocused (or minimised): the frames are few, the world is the game's to hold.
  bool inBackground() const { return background_; }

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
  // Paints the last frame again and shows it, when the frames are stopped.
  void repaintStill();
  void resizeToScale(int scale);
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
  SdlGamepads gamepads_;
  // The scale asked for while in full screen, taken up on leaving it.
  int pendingScale_ = 0;
};

}  // namespace engine
