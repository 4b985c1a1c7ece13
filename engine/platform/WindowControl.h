#pragma once
// What the game may change about the window it runs in: full screen, and
// the window's size as a whole multiple of the design size. The open back
// end provides it; without one (tests, tools) there is none.
#include <functional>

namespace engine {

class WindowControl {
 public:
  virtual ~WindowControl();

  // The control of the open back end, or null.
  static WindowControl* current();

  virtual bool isFullscreen() const = 0;
  virtual void setFullscreen(bool on) = 0;
  // False where the page or the system sizes the view (the web page).
  virtual bool hasWindowScale() const = 0;
  // The design size times this is the window's size (out of full screen);
  // 0 when the window has been sized by hand to something else.
  virtual int windowScale() const = 0;
  // The largest whole multiple of the design size that fits on the screen.
  virtual int maxWindowScale() const = 0;
  // Clamped to 1..maxWindowScale(); out of full screen the window takes
  // the size at once, in full screen when it leaves it.
  virtual void setWindowScale(int scale) = 0;

  // Told when the player switched full screen on or off by a key (F11).
  std::function<void(bool)> onFullscreenToggled;

 protected:
  // The back end registers itself while it is open.
  static void setCurrent(WindowControl* control);
};

}  // namespace engine
