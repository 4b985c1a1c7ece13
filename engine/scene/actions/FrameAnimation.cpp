/*
 * Turns progress back into seconds and walks the delays to find the current frame. The show
 * function is called only when that frame changes, so a long step can jump over frames without
 * showing them.
 */
#include "engine/scene/actions/FrameAnimation.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

FrameAnimation::FrameAnimation(std::vector<float> delays, Show show)
    : IntervalAction(total(delays)),
      delays_(std::move(delays)),
      show_(std::move(show)),
      shown_(delays_.size()) {}

FrameAnimation::FrameAnimation(std::size_t frames, float delay, Show show)
    : FrameAnimation(std::vector<float>(frames, delay), std::move(show)) {}

float FrameAnimation::total(const std::vector<float>& delays) {
  float sum = 0.0f;
  for (float d : delays) sum += std::max(d, 0.0f);
  return sum;
}

void FrameAnimation::start(Node* target) {
  IntervalAction::start(target);
  shown_ = delays_.size();
}

void FrameAnimation::update(float t) {
  if (delays_.empty() || !target_) return;
  const float now = t * duration();
  std::size_t frame = 0;
  float end = 0.0f;
  // The last frame is never tested and catches the rest: with delays 0.1, 0.2, 0.1, t = 0.5 is 0.2
  // s and gives frame 1, while t = 1 gives frame 2. A zero delay skips its frame unless it is the
  // last.
  for (; frame + 1 < delays_.size(); ++frame) {
    end += std::max(delays_[frame], 0.0f);
    if (now + slack(duration()) < end) break;
  }
  if (frame == shown_) return;
  shown_ = frame;
  if (show_) show_(*target_, frame);
}

}  // namespace engine
