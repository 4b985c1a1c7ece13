#pragma once
// "Watch" inside the running game: a recording fetched from the shared board
// plays in this window as --replay would play it in a program of its own,
// then the game comes back to a fresh menu, as at a launch (so that the
// player's session can be recorded again from there and replay exactly).
// While it plays, only the recording's input reaches the game; the window's
// own Escape (or back) and a tap on "Leave" end it early.
//
// The recorded session starts as a program does: a fresh menu on the
// recording's seed and stored data. The player's stored data is saved and
// set aside first, and a scratch store holds the watched session's, so
// nothing of it reaches the player's: not gold, not the local boards. How
// the recording arrives (libcurl on a thread, a browser's fetch) is the
// caller's: offer() may be called from any thread; everything else runs in
// the game's frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"

struct PlayerSettings;

namespace engine {
class Backend;
class KeyValueStore;
class Node;
}  // namespace engine

namespace vexlo {
class ButtonVexlo;
class GameScene;
class RunSeeds;
namespace plugin_Morvalen {
struct SharedBoardSettings;
}
}  // namespace vexlo

class RunWatch {
 public:
  enum class Phase { Idle, Starting, Playing, Ending, Returning };

  // `rules`: this build's rules identifier; a recording of other rules is
  // refused (it would not play the same run).
  explicit RunWatch(std::string rules);
  ~RunWatch();
  RunWatch(const RunWatch&) = delete;
  RunWatch& operator=(const RunWatch&) = delete;

  // The window or memory the game runs in (before the first frame); it
  // must outlive the watch, or be detached (attach(nullptr)) first.
  void attach(engine::Backend* backend);
  // Called before the watched session takes over (the program's own
  // recording of this session ends there), and just before the player's
  // fresh menu is made on the way back (the program may record the session
  // again from there: returnFrame() is its frame 0).
  std::function<void()> beforeWatch;
  std::function<void()> beforeReturn;
  std::uint64_t returnFrame() const { return returnFrame_; }

  // A recording to watch, and whose run it is ("Zed"); any thread. Ignored
  // while one is being watched.
  void offer(std::string recording, std::string whose);
  // The recording could not be fetched: a line for the leaderboard window.
  void offerFailure(std::string why);
  // Once a frame, from the engine's per-frame event (main thread).
  void update();
  // Ends the watch at the next frame (Escape, "Leave").
  void leave();

  Phase phase() const { return phase_; }
  bool watching() const { return phase_ != Phase::Idle; }
  // The frame the watched session started on (its frame 0), and its end.
  std::uint64_t startFrame() const { return base_; }
  std::uint64_t endFrame() const { return end_; }
  // The design-space rectangle of "Leave" (x, y, width, height).
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
  };
  Box leaveBox() const { return leaveBox_; }

  // A replay in a program of its own plays on this long past its last
  // event when it has no quit; so does a watched one.
  static constexpr std::uint64_t kTailFrames = 600;
  // The watched session's scratch folder in the temporary folder.
  static constexpr const char* kScratchPrefix = "morvalen-watch-";

 private:
  void begin();
  void play();
  void end();
  void back();
  void showLeave();
  void ownInput(const engine::InputEvent& event);
  void notice(const std::string& line);

  std::string rules_;
  engine::Backend* backend_ = nullptr;
  std::mutex mutex_;
  std::optional<std::string> offered_;
  std::string offeredWhose_;
  std::optional<std::string> failure_;

  Phase phase_ = Phase::Idle;
  bool leaveAsked_ = false;
  std::string recording_;
  std::string whose_;
  std::uint32_t seed_ = 0;
  std::vector<engine::InputEvent> events_;
  std::uint64_t base_ = 0;
  std::uint64_t end_ = 0;
  std::uint64_t returnFrame_ = 0;
  int framesInPhase_ = 0;
  std::shared_ptr<vexlo::GameScene> placeholder_;
  std::weak_ptr<vexlo::GameScene> overlayScene_;
  std::shared_ptr<engine::Node> overlay_;
  Box leaveBox_;
  bool fixedStepBefore_ = false;
  std::unique_ptr<vexlo::RunSeeds> seedsBefore_;
  // What the watched session may change of the player's own and must not
  // keep: the settings in effect (volumes, mute, the window) and the board's
  // address and name (the settings window edits them).
  std::unique_ptr<PlayerSettings> settingsBefore_;
  std::unique_ptr<vexlo::plugin_Morvalen::SharedBoardSettings> boardSettingsBefore_;
  std::filesystem::path scratch_;
  std::unique_ptr<engine::KeyValueStore> storeFile_;
};
