/*
 * Holds the scene on stage and drives each frame: swap in a waiting scene, step the scheduler,
 * advance the transition, then paint. Once a scene is running, replaceScene only notes the next
 * one, and the swap waits for the start of runFrame. During a transition both scenes are held, the
 * old one paused and touches disabled, until finishTransition lets the old one go.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/base/FrameStats.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Walks down through all descendants, since pausing a node here does not rely on it reaching its
// children.
void pauseTree(Node& node) {
  node.pauseScheduled();
  for (const auto& child : node.children()) pauseTree(*child);
}
}  // namespace

Director& Director::instance() {
  static Director* director = new Director;  // outlives every scene
  return *director;
}

Scheduler& Director::scheduler() {
  return Scheduler::shared();
}

EventDispatcher& Director::dispatcher() {
  return EventDispatcher::shared();
}

void Director::setDesignSize(Size design) {
  if (design.width <= 0 || design.height <= 0) return;
  design_ = design;
  viewport_ = Viewport(design_, window_, integerScaling_);
}

void Director::setWindowSize(Size pixels) {
  window_ = pixels;
  viewport_ = Viewport(design_, window_, integerScaling_);
}

void Director::setIntegerScaling(bool on) {
  integerScaling_ = on;
  viewport_ = Viewport(design_, window_, integerScaling_);
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) interval_ = seconds;
}

void Director::runScene(std::shared_ptr<Node> scene) {
  replaceScene(std::move(scene), 0.0f);
}

void Director::replaceScene(std::shared_ptr<Node> scene, float transitionSeconds) {
  if (!scene) return;
  // A second call before the next frame overwrites the first, so only the latest scene goes on
  // stage.
  pending_ = std::move(scene);
  hasPending_ = true;
  if (!running_) {
    // The first scene goes on stage at once, so input that arrives before
    // the first frame finds it; it has nothing to sweep over.
    pendingSweep_ = 0.0f;
    applyPendingScene();
    return;
  }
  pendingSweep_ = std::max(transitionSeconds, 0.0f);
}

// Accepts null. A scene on stage gets its exit call before its clean-up; one that is not on stage
// is only cleaned up.
void Director::leave(const std::shared_ptr<Node>& scene) {
  if (!scene) return;
  if (scene->isOnStage()) scene->onStageExit();
  scene->cleanUp();
}

void Director::applyPendingScene() {
  if (!hasPending_) return;
  // Cleared before any scene callback runs, so a replaceScene made from onStageEnter sets it again
  // and is handled in the next frame.
  hasPending_ = false;
  std::shared_ptr<Node> incoming = std::move(pending_);
  if (incoming == running_) return;
  // There is room for one outgoing scene, so a sweep still under way is ended early.
  if (outgoing_) finishTransition();
  if (pendingSweep_ > 0.0f && running_) {
    outgoing_ = std::move(running_);
    pauseTree(*outgoing_);
    sweepDuration_ = pendingSweep_;
    sweepElapsed_ = 0.0f;
    dispatcher().setTouchesEnabled(false);
  } else {
    std::shared_ptr<Node> old = std::move(running_);
    leave(old);
  }
  // Touches begun on the old scene are cancelled before the new one takes its place.
  dispatcher().cancelAllTouches();
  running_ = std::move(incoming);
  if (!running_->isOnStage()) running_->onStageEnter();
}

void Director::finishTransition() {
  // Moved out first, so outgoing_ is already null while the old scene's exit code runs.
  std::shared_ptr<Node> old = std::move(outgoing_);
  sweepDuration_ = sweepElapsed_ = 0.0f;
  dispatcher().setTouchesEnabled(true);
  leave(old);
}

void Director::runFrame(float dt) {
  if (!animating_) return;
  FrameStats& stats = FrameStats::shared();
  stats.beginFrame();
  applyPendingScene();
  Scheduler::shared().step(dt);
  if (outgoing_) {
    sweepElapsed_ += dt;
    // The small margin absorbs rounding in the summed steps, which could otherwise cost one more
    // frame.
    if (sweepElapsed_ + 1e-6f >= sweepDuration_) finishTransition();
  }
  ++frames_;
  stats.beginDraw();
  if (painter_ && running_) {
    FrameToPaint frame;
    frame.scene = running_.get();
    frame.outgoing = outgoing_.get();
    // No division by zero: outgoing_ is set only with a positive duration. 0.1 s into a 0.4 s
    // sweep gives 0.25.
    frame.transition = outgoing_ ? std::clamp(sweepElapsed_ / sweepDuration_, 0.0f, 1.0f) : 1.0f;
    frame.designSize = design_;
    painter_->paintFrame(frame);
  }
  stats.endFrame();
}

void Director::setPainter(std::unique_ptr<ScenePainter> painter) {
  painter_ = std::move(painter);
}

void Director::reset() {
  leave(outgoing_);
  outgoing_.reset();
  leave(running_);
  running_.reset();
  pending_.reset();
  hasPending_ = false;
  painter_.reset();
  // Cleared after both scenes have left, so anything their exit code registers goes too.
  Scheduler::shared().clear();
  EventDispatcher::shared().clear();
  design_ = {240, 350};
  window_ = {240, 350};
  integerScaling_ = true;
  viewport_ = Viewport(design_, window_, integerScaling_);
  interval_ = 1.0 / 60.0;
  animating_ = true;
  quit_ = false;
  frames_ = 0;
  FrameStats::shared().reset();
  sweepDuration_ = sweepElapsed_ = 0.0f;
}

}  // namespace engine
