#pragma once
// The music, synthesised: short looping pieces (stereo, 44.1 kHz) whose length
// is a whole number of bars and whose note tails wrap round to the start, so
// the end runs into the beginning without a seam.
#include <string>
#include <vector>

namespace assetgen {

class MusicTracks {
 public:
  static constexpr int kRate = 44100;
  // Interleaved stereo samples of the track named like "bgm/lv1". Throws for an unknown name.
  static std::vector<float> make(const std::string& name);
};

}  // namespace assetgen
