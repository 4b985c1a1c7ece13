#pragma once
// The sound effects, synthesised: each name gets a short mono clip at 44.1 kHz.
#include <string>
#include <vector>

namespace assetgen {

class SoundEffects {
 public:
  static constexpr int kRate = 44100;
  // Samples (-1..1) of the effect named like "sfx/coin1". Throws for an unknown name.
  static std::vector<float> make(const std::string& name);
};

}  // namespace assetgen
