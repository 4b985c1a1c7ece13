#pragma once
// Runs actions side by side; its duration is the longest of theirs.
#include <vector>

#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Spawn : public IntervalAction {
 public:
  explicit Spawn(std::vector<IntervalPtr> actions);

  void start(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  static float longest(const std::vector<IntervalPtr>& actions);

  std::vector<IntervalPtr> actions_;
  std::vector<bool> running_;
};

}  // namespace engine
