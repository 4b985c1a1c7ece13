#pragma once
// Every node draws through one Renderer over an SDL_Renderer (the GPU one in
// a window, SDL's software renderer headless). Drawing is recorded while the
// scene is walked and run by flush(): that lets work queued outside a frame
// (drawing into render targets, read-backs) run in order inside the next
// frame's pass, and lets consecutive triangles of one texture go to SDL in a
// single SDL_RenderGeometry call.
//
// Sprites that are only placed, scaled, flipped and tinted take SDL's blitter
// (SDL_RenderCopy / SDL_RenderCopyEx), by far the cheaper path in the software
// renderer; everything else is triangles. On the software renderer a picture
// blitted several ways in a frame blits each way from a copy of its own
// (Texture::sdlTextureFor), mirrored blits come from a mirrored copy, and a
// stretched blit that leaves the output is stretched into a kept picture
// first: SDL would otherwise re-plan its blits or build temporary surfaces,
// allocating in every frame. The pixels are the same as SDL's own paths.
//
// Coordinates: callers give node-space geometry and a world transform (design
// space, y up). The renderer maps design space to the pixels of the current
// output: the window's letterboxed design area, or a render target.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

// SDL's types, declared only: SDL's headers stay in the engine's .cpp files.
struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Renderer {
 public:
  // Does not own the SDL_Renderer; destroy this before the SDL_Renderer.
  // outputFormat: the pixel format of the surface a software renderer draws
  // into (0: the window's, or RGBA); textures are uploaded to match it.
  explicit Renderer(SDL_Renderer* sdl, std::uint32_t outputFormat = 0);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  std::uint64_t serial() const { return serial_; }
  static bool isAlive(std::uint64_t serial);
  // The pixel format textures are uploaded in (the renderer's fastest).
  std::uint32_t textureFormat() const { return textureFormat_; }
  // SDL's software renderer (headless runs, machines without a GPU).
  bool isSoftware() const { return software_; }

  // The renderer game code reaches when it draws outside a frame (render
  // targets, custom commands): the one the installed painter drew with last.
  static Renderer* active();
  static void setActive(Renderer* renderer);

  // --- Frame ----------------------------------------------------------------
  // Runs what was queued since the last frame, then starts drawing to the
  // screen: cleared black, design space fitted into `area` (output pixels,
  // origin top-left), by default the largest show-all fit. `viewCovered`:
  // the caller paints every pixel of the design area opaquely, so only the
  // bars around it are cleared.
  void beginFrame(Size designSize, const Rect* area = nullptr, bool viewCovered = false);
  // Runs everything recorded in this frame.
  void endFrame();
  bool inFrame() const { return inFrame_; }
  // The window's pixels may be new (resized, shown, exposed): the next
  // frame clears its bars again.
  void forgetBars() { barsBlack_ = false; }
  // The design area in output pixels.
  SDL_Rect viewport() const;
  Size designSize() const { return designSize_; }

  // --- Drawing ----------------------------------------------------------------
  // A textured quad covering `dest` (node space) under `world`.
  void drawQuad(Texture& texture, const TextureQuad& quad, const Rect& dest, const Affine& world,
                Color4B color, BlendMode blend = BlendMode::Normal);
  // Triangles (three indices each); texture may be null for flat colour.
  void drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     const Affine& world, BlendMode blend = BlendMode::Normal);
  // A flat rectangle (node space) under `world`.
  void drawSolidRect(const Rect& rect, const Affine& world, Color4B color);

  // --- Clipping -------------------------------------------------------------
  // Axis-aligned clip, given in design space; nested clips intersect.
  void pushClipRect(const Rect& designRect);
  void popClipRect();
  // Convex polygons in design space: what is drawn until the pop is cut to
  // their union (they should not overlap). Nested sets intersect.
  void pushClipPolygons(std::vector<std::vector<Vec2>> polygons);
  // With `handBack`, the popped lists are moved there (in device space), so
  // a caller clipping every frame refills the same storage.
  void popClipPolygons(std::vector<std::vector<Vec2>>* handBack = nullptr);
  bool clipsToPolygons() const;

  // --- Render targets and custom commands -------------------------------------
  // Until endTarget, drawing goes into `target` (a target texture), whose
  // design space is its pixels with the origin bottom-left.
  void beginTarget(Texture& target, std::optional<Color4B> clear);
  void endTarget();
  // Runs `fn` in the render pass, after everything recorded before it.
  void addCustomCommand(std::function<void()> fn);
  // Runs and forgets everything recorded so far.
  void flush();

  // What the last flushes sent to SDL (for tests and benchmarks).
  struct Stats {
    int blits = 0;
    int fills = 0;
    int geometryCalls = 0;
    int triangles = 0;
  };
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct Command;
  struct Output;
  struct SdlValues;

  Output& output();
  void resetOutputs();
  bool canDraw();
  // Whether a box of output pixels lies wholly outside the clip rectangle,
  // so that SDL would draw none of it.
  bool missesClip(float x0, float y0, float x1, float y1) const {
    return x1 < clipBox_[0] || y1 < clipBox_[1] || x0 > clipBox_[2] || y0 > clipBox_[3];
  }
  void updateClipBox();  // after the clip rectangle or the output changed
  void retain(Texture& texture);
  void pushCommand(const Command& command);
  void emitClip();
  bool blitQuad(SDL_Texture* sdlTexture, Texture& texture, const TextureQuad& quad, const Rect& dest,
                const Affine& m, Color4B color, BlendMode blend);
  void emitTriangles(SDL_Texture* texture, BlendMode blend, const SDL_Vertex* vertices, int count,
                     const int* indices, int indexCount);
  void runCommand(std::size_t index);
  bool runPlainCopy(const Command& c);
  void setCopyState(SDL_Texture* texture, const Command& c);
  bool blitStretchedOffOutput(const Command& c);
  Texture& swatchFor(int width, int height, Color4B color);
  static void correctSoftwareTexels(const Texture& texture, std::vector<SDL_Vertex>& triangles);

  SDL_Renderer* sdl_;
  std::uint64_t serial_;
  std::uint32_t textureFormat_;
  bool software_ = false;
  bool inFrame_ = false;
  bool flushing_ = false;
  Size designSize_{240, 350};
  // The SDL values kept by value live in values_ (defined where SDL's
  // headers are); the references name them.
  std::unique_ptr<SdlValues> values_;
  SDL_Rect& viewport_;
  // The bars a software window was last cleared with (see beginFrame).
  bool barsBlack_ = false;
  std::array<int, 2> barsSize_{0, 0};
  SDL_Rect& barsView_;

  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<std::function<void()>> customs_;
  std::vector<std::shared_ptr<Texture>> retained_;
  std::vector<Output> outputs_;
  std::vector<SDL_Vertex> scratch_;
  std::vector<int> scratchIndices_;
  std::vector<SDL_Vertex> cut_;
  Stats stats_;
  // The current clip rectangle grown by a pixel: left, top, right, bottom.
  std::array<float, 4> clipBox_{-INFINITY, -INFINITY, INFINITY, INFINITY};
  struct Swatch {
    int width = 0;
    int height = 0;
    Color4B color;
    std::uint64_t lastUse = 0;
    std::shared_ptr<Texture> texture;
  };
  std::vector<Swatch> swatches_;
  std::uint64_t swatchClock_ = 0;
  // The texture state the last copy set, to skip repeating it.
  SDL_Texture* modTexture_ = nullptr;
  BlendMode modBlend_ = BlendMode::Normal;
  SDL_Color& modColor_;
  int copiesToMake_ = 1;  // copies of pictures still to be made in this frame
  // Stretched blits that leave the output (see blitStretchedOffOutput): the
  // source rectangle, and the stretched pictures, one per blend state.
  SDL_Surface* stretchSource_ = nullptr;
  struct Stretched {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // over the texture's pixels
  };
  std::array<Stretched, 12> stretched_{};
};

}  // namespace engine
