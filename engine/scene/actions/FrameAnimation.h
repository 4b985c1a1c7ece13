#pragma once
// Shows frames one after another, each for its own delay. The engine does
// not know what a frame is: `show` puts frame i on the target (a sprite
// sets its picture). Done once the last frame's delay has passed.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class FrameAnimation : public IntervalAction {
 public:
  using Show = std::function<void(Node& target, std::size_t frame)>;

  FrameAnimation(std::vector<float> delays, Show show);
  // Every frame with the same delay.
  FrameAnimation(std::size_t frames, float delay, Show show);

  std::size_t frameCount() const { return delays_.size(); }
  // The frame shown last, or frameCount() before the first.
  std::size_t currentFrame() const { return shown_; }

  void start(Node* target) override;
  void update(float t) override;

 private:
  static float total(const std::vector<float>& delays);

  std::vector<float> delays_;
  Show show_;
  std::size_t shown_ = 0;
};

}  // namespace engine
