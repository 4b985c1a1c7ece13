#pragma once
// The program as the engine sees it: launched once the window (or the
// headless surface) exists, told when it goes to the background and back.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Backend;

// What a GL surface would be asked for; the SDL back end passes it on.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8;
  int depth = 24, stencil = 8;
};

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application being run, if any.
  static Application* current();

  // Called once the back end is open; false ends the run with an error.
  virtual bool onLaunch() = 0;
  // Focus lost / regained. By default the animation stops / starts.
  virtual void onEnterBackground();
  virtual void onEnterForeground();
  // The run loop is ending on the user's or the system's wish (window closed,
  // quit asked for, SIGTERM, SIGINT or SIGHUP), not on a frame limit: save
  // whatever must survive. Nothing by default.
  virtual void onQuit() {}
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // Opens the back end, launches, then runs frames until the window closes,
  // the director is asked to quit, a quit signal comes (then onQuit runs) or
  // `frames` frames have run. Returns the
  // number of frames run, or nullopt (with a log line) when opening or
  // launching failed.
  std::optional<std::uint64_t> run(Backend& backend, std::optional<std::uint64_t> frames);
  // The same run a frame at a time, for hosts that own the loop (a web
  // page calls step from its animation frames): start opens and launches,
  // false (with a log line) when either failed; step runs one frame and is
  // false once the run is over.
  bool start(Backend& backend);
  bool step(Backend& backend);
  // Ends the run on the user's or the system's wish: logs `reason` and runs
  // onQuit, once per run. The frame step calls it; a back end whose display
  // is going away calls it before the process ends.
  void quitNow(const std::string& reason);
  // After a failed run: true when the back end opened and onLaunch failed.
  bool launchFailed() const { return launchFailed_; }
  // What onLaunch said was wrong, for the one line the program exits with.
  const std::string& launchError() const { return launchError_; }

 protected:
  void setLaunchError(std::string why) { launchError_ = std::move(why); }

 private:
  std::string title_ = "Morvalen";
  bool launchFailed_ = false;
  std::string launchError_;
  bool quitHandled_ = false;
};

}  // namespace engine
