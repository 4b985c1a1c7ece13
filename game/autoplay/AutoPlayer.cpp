#include "game/autoplay/AutoPlayer.h"

#include "game/autoplay/RunMonitor.h"
#include "game/core/GameEngine.h"

namespace autoplay {

AutoPlayer::AutoPlayer(RunMonitor& monitor, Send send) : monitor_(monitor), send_(std::move(send)) {
  frameToken_ = vexlo::GameEngine::instance()->onUpdate.registerObserver([this](float dt) { update(dt); });
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::update(float) {}

}  // namespace autoplay
