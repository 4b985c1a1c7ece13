#pragma once
// Changes the target's opacity to a value in a given time; in() and out()
// fade to fully opaque and fully transparent.
#include <cstdint>
#include <memory>

#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class FadeTo : public IntervalAction {
 public:
  FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
  static std::shared_ptr<FadeTo> in(float duration) { return std::make_shared<FadeTo>(duration, 255); }
  static std::shared_ptr<FadeTo> out(float duration) { return std::make_shared<FadeTo>(duration, 0); }
  void start(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 0.0f;
  std::uint8_t to_;
};

}  // namespace engine
