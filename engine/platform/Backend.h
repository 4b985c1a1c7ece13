#pragma once
// A place to run frames: a window (SdlBackend) or memory (HeadlessBackend).
// It creates the SDL renderer the painter draws with, turns input into the
// dispatcher's touches and keys, times and presents the frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/InputScript.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) = 0;
  virtual void close() = 0;
  // Delivers the input due before the next frame; false when the user
  // closed the window (or the input script said quit).
  virtual bool pollEvents(Application& app) = 0;
  // The time the next frame stands for, in seconds.
  virtual float frameTime() = 0;
  // Shows the painted frame and waits for the next one's turn.
  virtual void present() = 0;

  virtual SDL_Renderer* sdlRenderer() const = 0;
  virtual SDL_Window* window() const { return nullptr; }
  virtual bool isHeadless() const = 0;

  // Writes the last painted frame as PNG; false with a reason when nothing
  // is drawn or the file cannot be written.
  bool writeScreenshot(const std::filesystem::path& file, std::string* error) const;

  // Scripted input (an input script, a replay, the bot): events run, in the
  // order given, just before their frame (frame numbers count from 0).
  // Events for a frame already past run before the next one.
  void queue(const InputEvent& event);
  void queue(const std::vector<InputEvent>& events);
  std::size_t eventsDelivered() const { return delivered_; }
  // The index of the frame about to run (frames presented so far).
  std::uint64_t frame() const { return frame_; }
  // Sees every input event as it is delivered, scripted or real, stamped
  // with the frame it arrives before (recording).
  void setInputTap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }
  // While on, the window's own mouse, touch, key and focus events are
  // ignored: only scripted input plays (a replay in a window).
  void setScriptedOnly(bool on) { scriptedOnly_ = on; }
  bool scriptedOnly() const { return scriptedOnly_; }
  // While scripted-only, the window's own touches and keys go here instead
  // of nowhere (a replay that the player can leave); empty: dropped.
  void setOwnInputWhileScripted(std::function<void(const InputEvent&)> handler) {
    ownWhileScripted_ = std::move(handler);
  }
  // Drops the scripted events not delivered yet (a replay left midway).
  void dropScripted();
  // While on, every frame stands for exactly one animation interval, as in
  // a headless run, so a run in a window can be recorded and replayed.
  void setFixedStep(bool on) { fixedStep_ = on; }
  bool fixedStep() const { return fixedStep_; }

 protected:
  // Hands one event to the dispatcher or the application; quit is set for
  // a quit event.
  void deliver(const InputEvent& event, Application& app, bool& quit);
  // Delivers the scripted events due; false once a quit was among them.
  bool deliverScripted(Application& app);
  void countFrame() { ++frame_; }
  // An own event while scripted-only: to the handler, if any.
  void offerOwn(const InputEvent& event) const {
    if (ownWhileScripted_) ownWhileScripted_(event);
  }

 private:
  std::vector<InputEvent> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
  std::size_t delivered_ = 0;
  std::uint64_t frame_ = 0;
  std::function<void(const InputEvent&)> tap_;
  std::function<void(const InputEvent&)> ownWhileScripted_;
  bool scriptedOnly_ = false;
  bool fixedStep_ = false;
};

}  // namespace engine
