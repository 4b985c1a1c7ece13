#pragma once
// PNG pictures of what the renderer last drew: the whole output (the window,
// or the headless surface) or only the design view, scaled back to the
// design size (240 x 350 for the game) whatever the window's size.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Renderer;

class Screenshot {
 public:
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
  };

  // Reads the output now (call it after drawing and before presenting).
  static bool capture(Renderer& renderer, bool designView, Image& out, std::string* error);
  static bool save(Renderer& renderer, const std::filesystem::path& file, bool designView,
                   std::string* error);
};

}  // namespace engine
