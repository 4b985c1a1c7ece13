#pragma once
// The painter the director hands its frames to: draws the running scene
// through a Renderer over the back end's SDL_Renderer, and during a
// transition both scenes, the new one revealed from the left edge up to the
// sweep's progress and the old one on the rest.
#include <cstdint>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/ScenePainter.h"

struct SDL_Renderer;

namespace engine {

class RenderPainter : public ScenePainter {
 public:
  struct Options {
    // The pixel format of the surface a software renderer draws into (0: the
    // window's, or RGBA).
    std::uint32_t outputFormat = 0;
    // Draws the design area once at its own size into a texture and scales
    // that to the window in one copy (a window many times the design size
    // then costs one copy, not many times the fill).
    bool drawAtDesignSize = false;
  };
  explicit RenderPainter(SDL_Renderer* sdl);
  RenderPainter(SDL_Renderer* sdl, Options options);
  ~RenderPainter() override;

  // Gives the director a painter over `sdl` (the back ends call it once
  // their renderer exists) and drops it again before that renderer goes.
  static void install(SDL_Renderer* sdl);
  static void install(SDL_Renderer* sdl, Options options);
  static void uninstall(SDL_Renderer* sdl);

  void paintFrame(const FrameToPaint& frame) override;
  // Paints the last frame again (for a screenshot taken after the loop,
  // when a window's back buffer no longer holds it).
  void repaint();

  Renderer& renderer() { return renderer_; }

 private:
  void paintScenes(const FrameToPaint& frame);

  Options options_;
  Renderer renderer_;
  TexturePtr designTarget_;
  FrameToPaint last_;
  bool painted_ = false;
};

}  // namespace engine
