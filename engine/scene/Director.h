#pragma once
// Runs the frames: owns the running scene, the design resolution and the
// animation interval, steps the scheduler with the frame time and hands each
// frame to the painter. The first scene goes on stage at once; later scene
// changes take effect at the start of the next frame, so the frame that asks
// for one finishes with the old scene.
#include <cstdint>
#include <memory>

#include "engine/scene/Math.h"
#include "engine/scene/ScenePainter.h"
#include "engine/scene/Viewport.h"

namespace engine {

class Node;
class Scheduler;
class EventDispatcher;

class Director {
 public:
  static Director& instance();

  // --- Screen ---------------------------------------------------------------
  // The design area the game draws in; shown whole (show-all policy).
  void setDesignSize(Size design);
  Size designSize() const { return design_; }
  // Show-all keeps the whole design area visible, so that is what is seen.
  Size visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {}; }
  // The window's drawable size in pixels; the back ends keep it current.
  void setWindowSize(Size pixels);
  void setIntegerScaling(bool on);
  const Viewport& viewport() const { return viewport_; }

  // --- Timing ---------------------------------------------------------------
  double animationInterval() const { return interval_; }
  void setAnimationInterval(double seconds);
  // Stopped: no updates and no frames (the back ends still read input).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // --- Scenes ---------------------------------------------------------------
  // The first scene, or a plain switch when one already runs.
  void runScene(std::shared_ptr<Node> scene);
  // Switches scenes; with a duration > 0 the new scene is revealed by a
  // horizontal sweep, both scenes are drawn and only the new one is updated.
  void replaceScene(std::shared_ptr<Node> scene, float transitionSeconds = 0.0f);
  static constexpr float kSweepSeconds = 0.5f;
  Node* runningScene() const { return running_.get(); }
  bool inTransition() const { return outgoing_ != nullptr; }

  // --- Frames ---------------------------------------------------------------
  // One frame with the measured frame time: pending scene switch, scheduler
  // step, transition progress, paint. Does nothing while stopped.
  void runFrame(float dt);
  std::uint64_t frameCount() const { return frames_; }
  void setPainter(std::unique_ptr<ScenePainter> painter);
  ScenePainter* painter() const { return painter_.get(); }

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  Scheduler& scheduler();
  EventDispatcher& dispatcher();

  // Leaves every scene, drops the painter, the scheduled work and the
  // listeners, and restores the defaults (tests, shutdown).
  void reset();

 private:
  Director() = default;
  void applyPendingScene();
  void finishTransition();
  static void leave(const std::shared_ptr<Node>& scene);

  Size design_{240, 350};
  Viewport viewport_;
  Size window_{240, 350};
  bool integerScaling_ = true;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool quit_ = false;
  std::uint64_t frames_ = 0;

  std::shared_ptr<Node> running_;
  std::shared_ptr<Node> pending_;
  float pendingSweep_ = 0.0f;
  bool hasPending_ = false;
  std::shared_ptr<Node> outgoing_;
  float sweepDuration_ = 0.0f;
  float sweepElapsed_ = 0.0f;

  std::unique_ptr<ScenePainter> painter_;
};

}  // namespace engine
