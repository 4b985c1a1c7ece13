/*
 * Starts and stops actor sounds. playRandomPitch draws a pitch and hands over to playAtPitch,
 * whose result is the id that stop takes; 0 stands for no sound, so it can be passed on to stop
 * unchecked.
 */
#include "game/actors/ActorSounds.h"

#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"

namespace actor_sounds {

unsigned playRandomPitch(const std::string& name, float gain, float low, float high) {
  // The engine singleton must already exist here.
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  const float pitch = engine->getRandom_u_f(low, high);
  return playAtPitch(name, pitch, gain);
}

unsigned playAtPitch(const std::string& name, float pitch, float gain) {
  vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager();
  return sound ? sound->playSfx(name, false, pitch, 0.0f, gain) : 0;
}

void stop(unsigned id) {
  if (id == 0) return;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) sound->stopSfx(id);
}

}  // namespace actor_sounds
