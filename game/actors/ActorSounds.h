#pragma once
// Effects the actors play, through the engine singleton's sound manager
// (nothing happens without one).
#include <string>

namespace actor_sounds {

// At a pitch drawn from the engine's generator in [low, high].
unsigned playRandomPitch(const std::string& name, float gain, float low = 0.75f, float high = 1.25f);
unsigned playAtPitch(const std::string& name, float pitch, float gain);
void stop(unsigned id);

}  // namespace actor_sounds
