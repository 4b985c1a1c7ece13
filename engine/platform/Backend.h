#pragma once
// A place to run frames: a window (SdlBackend) or memory (HeadlessBackend).
// It creates the SDL renderer the painter draws with, turns input into the
// dispatcher's touches and keys, times and presents the frames.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Application.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) = 0;
  virtual void close() = 0;
  // Delivers the input due before the next frame; false when the user
  // closed the window (or the input script said quit).
  virtual bool pollEvents(Application& app) = 0;
  // The time the next frame stands for, in seconds.
  virtual float frameTime() = 0;
  // Shows the painted frame and waits for the next one's turn.
  virtual void present() = 0;

  virtual SDL_Renderer* sdlRenderer() const = 0;
  virtual SDL_Window* window() const { return nullptr; }
  virtual bool isHeadless() const = 0;

  // Writes the last painted frame as PNG; false with a reason when nothing
  // is drawn or the file cannot be written.
  bool writeScreenshot(const std::filesystem::path& file, std::string* error) const;
};

}  // namespace engine
