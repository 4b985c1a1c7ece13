#pragma once
// Writes pictures as PNG (8-bit RGBA, no time stamp, so the bytes are the same on every run).
#include <filesystem>
#include <string>

#include "Image.h"

namespace assetgen {

class PngFile {
 public:
  // Returns false and fills error when the file cannot be written.
  static bool write(const std::filesystem::path& file, const Image& image, std::string* error);
};

}  // namespace assetgen
