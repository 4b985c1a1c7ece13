#pragma once
// A review picture of the synthesised sounds: each effect's spectrogram
// (time across, pitch up, log-spaced) with its name, so the character of a
// sound (a swish sweeping, a coin's two notes, a zap's buzz) can be checked
// by eye. Not part of the pack.
#include <string>
#include <utility>
#include <vector>

#include "Image.h"

namespace assetgen {

class SoundReview {
 public:
  // name and mono samples at the given rate.
  static Image render(const std::vector<std::pair<std::string, std::vector<float>>>& sounds, int rate);
};

}  // namespace assetgen
