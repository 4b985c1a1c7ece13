#pragma once
// The browser page: the SDL back end on emscripten's SDL, with the page's
// animation frames as the loop. Nothing here may block: events are drained
// without waiting, frames are shown without sleeping (the browser paces
// them), and the audio, which has no thread of its own on the web, is
// pumped once a frame. The window is the design size; the page scales the
// canvas. Browsers keep the audio suspended until the user does something:
// the page resumes it inside the first tap's or key's own handler, and
// Module.morvalenAudio tells what the game hears of it ("suspended",
// "playing", or "muted" by the page's sound button; "none" before the game
// opened its audio), with a log line at each change.
//
// Every few seconds the frame timing goes to the log ("frame timing: ...")
// and to Module.morvalenFrameTiming for the page; Module.morvalenFrame is
// the number of frames the game has animated.
#include <cstdint>

#include "engine/platform/SdlBackend.h"

namespace engine {

class WebBackend : public SdlBackend {
 public:
  bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) override;
  bool pollEvents(Application& app) override;
  float frameTime() override;
  void present() override;
  // The page sizes the view; full screen is the browser's.
  bool hasWindowScale() const override { return false; }
  int windowScale() const override { return 0; }
  int maxWindowScale() const override { return 1; }
  void setWindowScale(int) override {}

 protected:
  bool designSizedWindow() const override { return true; }

 private:
  void reportTiming();
  void watchAudio();

  int audioState_ = -1;
  float lastFrameTime_ = 0;
  std::uint64_t workStart_ = 0;
  // Frames since the last report: time spent in the frame's own work
  // (events, update, drawing) and between frames.
  int timedFrames_ = 0;
  double workSum_ = 0, workMax_ = 0, intervalSum_ = 0;
  std::uint64_t reportStart_ = 0;
};

}  // namespace engine
