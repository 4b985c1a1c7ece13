#pragma once
// Encodes float samples (-1..1, interleaved) as Ogg Vorbis with libvorbisenc.
// The stream serial number is fixed, so the same samples give the same bytes.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class OggWriter {
 public:
  static bool write(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int rate,
                    float quality, std::string* error);
};

}  // namespace assetgen
