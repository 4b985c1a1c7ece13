#pragma once
// The bot's finger: taps, slides and strokes, delivered as touches before
// the next frame as a player's would be, and the frame clock the bot's parts
// share (a stroke plays one finger position a frame; the bot waits until it
// has played).
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/InputScript.h"
#include "game/objects/geometry/Vec2f.h"

class Level;
class Player;

namespace engine {
class Widget;
}

namespace autoplay {

class Fingers {
 public:
  using Send = std::function<void(const engine::InputEvent&)>;
  explicit Fingers(Send send);

  // A new frame: the finger positions of a stroke that are due are sent.
  void nextFrame();
  std::uint64_t frame() const { return frame_; }
  // A stroke or a tap is still being played.
  bool busy() const { return frame_ < busyUntil_; }
  void holdFor(std::uint64_t frames) { busyUntil_ = frame_ + frames; }
  // Frames since the last touch (or since the clock was last restarted).
  std::uint64_t sinceTap() const { return frame_ - lastTap_; }
  void restartTapClock() { lastTap_ = frame_; }

  void send(const engine::InputEvent& event) { send_(event); }
  void touch(engine::InputEvent::Kind kind, vexlo::Vec2f scene);
  // Down and up before the same frame, at a point of the scene.
  void tap(vexlo::Vec2f scene);
  // A tap on the middle of a widget, wherever the window put it.
  void tapWidget(const engine::Widget* widget);
  // The back key, down and up.
  void pressBack();
  // A finger down at `start` (scene coordinates), then through `points`
  // (the level's) one a frame, lifted at the last.
  void stroke(const Level& level, vexlo::Vec2f start, const std::vector<vexlo::Vec2f>& points);
  // Runs her to a world point; a point close to her is reached by a finger
  // that lands away from her and slides there.
  void runTo(Level& level, Player& player, vexlo::Vec2f world);
  // Clear of the HUD, the item buttons, the tutorial, her own touch area and
  // the balloon beside her.
  static bool safeForTouch(Player& player, vexlo::Vec2f scene);

 private:
  Send send_;
  std::uint64_t frame_ = 0;
  std::uint64_t busyUntil_ = 0;  // frames of a stroke or tap still being played
  std::uint64_t lastTap_ = 0;
  // The rest of a stroke: one finger position a frame.
  std::deque<std::pair<std::uint64_t, engine::InputEvent>> pending_;
};

}  // namespace autoplay
