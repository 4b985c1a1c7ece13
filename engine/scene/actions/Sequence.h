#pragma once
// Runs actions one after the other; its duration is the sum of theirs.
#include <cstddef>
#include <vector>

#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Sequence : public IntervalAction {
 public:
  explicit Sequence(std::vector<IntervalPtr> actions);

  void start(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  static float total(const std::vector<IntervalPtr>& actions);

  std::vector<IntervalPtr> actions_;
  std::vector<float> begins_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

}  // namespace engine
