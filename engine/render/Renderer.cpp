#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include "engine/base/Log.h"
#include "engine/render/PolygonClipper.h"

namespace engine {

struct Renderer::SdlValues {
  SDL_Rect viewport{0, 0, 0, 0};
  SDL_Color modColor{};
  SDL_Rect barsView{0, 0, 0, 0};
};

// One cache line: a frame records one of these per sprite.
struct Renderer::Command {
  enum class Kind : std::uint8_t { Copy, Fill, Geometry, Clip, Target, Clear, Custom };
  struct Range {
    int count;  // vertices, from `first`
    int firstIndex;
    int indexCount;
  };
  Kind kind = Kind::Copy;
  BlendMode blend = BlendMode::Normal;
  std::uint8_t flip = SDL_FLIP_NONE;  // copy: an SDL_RendererFlip
  bool clipOn = false;
  SDL_Color color{};          // copy: tint and opacity; clear: colour
  float angle = 0.0f;         // copy: degrees clockwise around the middle of dst
  int first = 0;              // geometry: first vertex; custom: index
  SDL_Texture* texture = nullptr;
  Texture* source = nullptr;  // copy: the picture (alive until the flush)
  union {
    SDL_Rect rect{};  // copy: source texels; clip: the rectangle
    Range range;      // geometry: its vertices and indices
  };
  SDL_FRect dst{};  // copy: output pixels, before the turn
};

struct Renderer::Output {
  bool valid = false;
  SDL_Texture* target = nullptr;                         // null = the screen
  Affine device;                                         // design space -> output pixels
  std::vector<SDL_Rect> clips;                           // effective rectangles, innermost last
  std::vector<std::vector<std::vector<Vec2>>> polygons;  // output-pixel levels
};

namespace {

// Never destroyed: textures held by static caches ask it during exit.
std::mutex& registryMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::set<std::uint64_t>& liveRenderers() {
  static auto* live = new std::set<std::uint64_t>;
  return *live;
}
std::uint64_t gNextSerial = 1;
Renderer* gActive = nullptr;

SDL_BlendMode toSdl(BlendMode blend) {
  switch (blend) {
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// std::lround without the call into the C library: halves away from zero,
// exact for every float (the sum is exact in double).
int roundToInt(float v) {
  return v >= 0.0f ? static_cast<int>(static_cast<double>(v) + 0.5)
                   : -static_cast<int>(0.5 - static_cast<double>(v));
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
  return out;
}

// The pixel format of textures: the first 32-bit format with alpha the
// renderer takes natively, so uploads convert once and blits need no
// conversion.
std::uint32_t pickTextureFormat(SDL_Renderer* sdl, std::uint32_t outputFormat) {
  SDL_RendererInfo info;
  if (sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    // The software blitter is fastest when texture and output formats agree:
    // the window's format, or RGBA for a surface in memory (headless).
    SDL_Window* window = SDL_RenderGetWindow(sdl);
    const Uint32 out = outputFormat != 0 ? outputFormat
                       : window          ? SDL_GetWindowPixelFormat(window)
                                         : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    if (out == SDL_PIXELFORMAT_RGB888 || out == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
    if (out == SDL_PIXELFORMAT_BGR888 || out == SDL_PIXELFORMAT_ABGR8888) return SDL_PIXELFORMAT_ABGR8888;
  }
  if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      const Uint32 f = info.texture_formats[i];
      if (SDL_BITSPERPIXEL(f) == 32 && SDL_ISPIXELFORMAT_ALPHA(f)) return f;
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::uint32_t outputFormat)
    : sdl_(sdl),
      textureFormat_(pickTextureFormat(sdl, outputFormat)),
      values_(std::make_unique<SdlValues>()),
      viewport_(values_->viewport),
      barsView_(values_->barsView),
      modColor_(values_->modColor) {
  SDL_RendererInfo info;
  software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  std::lock_guard lock(registryMutex());
  serial_ = gNextSerial++;
  liveRenderers().insert(serial_);
  static_assert(sizeof(Command) <= 64);
  outputs_.push_back(Output{});
  commands_.reserve(1024);
  vertices_.reserve(4096);
  indices_.reserve(8192);
}

Renderer::~Renderer() {
  if (gActive == this) gActive = nullptr;
  // The SDL textures made here go with the SDL_Renderer, which may be gone
  // already; the surfaces are this renderer's own.
  for (Stretched& s : stretched_) {
    if (s.surface) SDL_FreeSurface(s.surface);
  }
  if (stretchSource_) SDL_FreeSurface(stretchSource_);
  std::lock_guard lock(registryMutex());
  liveRenderers().erase(serial_);
}

SDL_Rect Renderer::viewport() const { return viewport_; }

bool Renderer::isAlive(std::uint64_t serial) {
  std::lock_guard lock(registryMutex());
  return liveRenderers().count(serial) != 0;
}

Renderer* Renderer::active() {
  return gActive;
}
void Renderer::setActive(Renderer* renderer) {
  gActive = renderer;
}

Renderer::Output& Renderer::output() {
  return outputs_.back();
}

bool Renderer::canDraw() {
  return output().valid && sdl_ != nullptr;
}

void Renderer::updateClipBox() {
  // A pixel to spare: SDL rounds positions (to its fixed point for
  // triangles) before it clips. Without a clip rectangle nothing is judged.
  const Output& out = outputs_.back();
  if (out.clips.empty()) {
    clipBox_ = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    return;
  }
  const SDL_Rect& r = out.clips.back();
  clipBox_ = {static_cast<float>(r.x - 1), static_cast<float>(r.y - 1), static_cast<float>(r.x + r.w + 1),
              static_cast<float>(r.y + r.h + 1)};
}

void Renderer::retain(Texture& texture) {
  // Inside a frame the nodes keep their textures alive until the flush; work
  // queued between frames may outlive its nodes, so it holds on itself.
  if (inFrame_) return;
  if (auto held = texture.weak_from_this().lock()) retained_.push_back(std::move(held));
}

void Renderer::pushCommand(const Command& command) {
  commands_.push_back(command);
}

void Renderer::emitClip() {
  Output& out = output();
  Command c;
  c.kind = Command::Kind::Clip;
  c.clipOn = !out.clips.empty();
  if (c.clipOn) c.rect = out.clips.back();
  pushCommand(c);
  updateClipBox();
}

// --- Frame ------------------------------------------------------------------

void Renderer::beginFrame(Size designSize, const Rect* area, bool viewCovered) {
  flush();
  copiesToMake_ = 1;
  designSize_ = designSize;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = static_cast<int>(designSize.width);
    h = static_cast<int>(designSize.height);
  }
  // Show-all: the whole design area at its own aspect ratio, bars elsewhere.
  float scale = std::min(w / designSize.width, h / designSize.height);
  int vw = static_cast<int>(std::lround(designSize.width * scale));
  int vh = static_cast<int>(std::lround(designSize.height * scale));
  viewport_ = {(w - vw) / 2, (h - vh) / 2, vw, vh};
  if (area && area->size.width > 0 && area->size.height > 0) {
    scale = area->size.width / designSize.width;
    vw = static_cast<int>(std::lround(area->size.width));
    vh = static_cast<int>(std::lround(area->size.height));
    viewport_ = {static_cast<int>(std::lround(area->origin.x)), static_cast<int>(std::lround(area->origin.y)),
                 vw, vh};
  }

  // The screen's output is kept from frame to frame, so its lists keep
  // their memory.
  resetOutputs();
  Output& screen = outputs_.front();
  screen.valid = true;
  screen.device = {
      scale, 0, 0, -scale, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y + vh)};
  screen.clips.push_back(viewport_);
  inFrame_ = true;

  Command target;
  target.kind = Command::Kind::Target;
  pushCommand(target);
  // SDL's software renderer draws a window into one surface that stays from
  // frame to frame: bars once cleared stay black (nothing draws outside the
  // view) until the window's size, the view or the surface change. A GPU's
  // back buffers are undefined after each present: cleared every frame.
  const bool barsStayBlack = viewCovered && barsBlack_ && software_ && w == barsSize_[0] && h == barsSize_[1] &&
                             SDL_RectEquals(&viewport_, &barsView_);
  if (viewCovered && !barsStayBlack) {
    barsBlack_ = software_ && SDL_RenderGetWindow(sdl_) != nullptr;
    barsSize_ = {w, h};
    barsView_ = viewport_;
    // Black bars on the four sides; each reaches a pixel into the design
    // area, which is painted over them, so no seam of a fractional fit is
    // left uncleared.
    Command noClip;
    noClip.kind = Command::Kind::Clip;
    noClip.clipOn = false;
    pushCommand(noClip);
    const SDL_Rect& v = viewport_;
    const SDL_Rect bars[4] = {{0, 0, w, v.y + 1},
                              {0, v.y + v.h - 1, w, h - (v.y + v.h) + 1},
                              {0, v.y, v.x + 1, v.h},
                              {v.x + v.w - 1, v.y, w - (v.x + v.w) + 1, v.h}};
    for (const SDL_Rect& bar : bars) {
      if (bar.w <= 0 || bar.h <= 0) continue;
      Command fill;
      fill.kind = Command::Kind::Fill;
      fill.blend = BlendMode::Opaque;
      fill.color = {0, 0, 0, 255};
      fill.dst = {static_cast<float>(bar.x), static_cast<float>(bar.y), static_cast<float>(bar.w),
                  static_cast<float>(bar.h)};
      pushCommand(fill);
    }
  } else if (!viewCovered) {
    Command clear;
    clear.kind = Command::Kind::Clear;
    clear.color = {0, 0, 0, 255};
    pushCommand(clear);
  }
  emitClip();
}

void Renderer::endFrame() {
  flush();
  // SDL may hold a batch until present; headless runs never present.
  SDL_RenderFlush(sdl_);
  inFrame_ = false;
  resetOutputs();
}

void Renderer::resetOutputs() {
  if (outputs_.empty()) outputs_.emplace_back();
  outputs_.resize(1);
  Output& out = outputs_.front();
  out.valid = false;
  out.target = nullptr;
  out.device = Affine{};
  out.clips.clear();
  out.polygons.clear();
  updateClipBox();
}

// --- Drawing ------------------------------------------------------------------

void Renderer::drawQuad(Texture& texture, const TextureQuad& quad, const Rect& dest, const Affine& world,
                        Color4B color, BlendMode blend) {
  if (!canDraw() || color.a == 0 || dest.size.width == 0.0f || dest.size.height == 0.0f) return;
  SDL_Texture* sdlTexture = texture.readySdlTexture(serial_);
  if (!sdlTexture) sdlTexture = texture.sdlTexture(*this);
  if (!sdlTexture) return;
  const Output& out = output();
  const Affine m = out.device * world;

  if (out.polygons.empty() && blitQuad(sdlTexture, texture, quad, dest, m, color, blend)) return;

  // Triangles: texel corners of the picture's bottom-left, bottom-right,
  // top-left and top-right, in that order.
  const float tw = static_cast<float>(texture.width());
  const float th = static_cast<float>(texture.height());
  const Rect& r = quad.rect;
  Vec2 uv[4];
  if (!quad.rotated) {
    uv[0] = {r.minX(), r.maxY()};
    uv[1] = {r.maxX(), r.maxY()};
    uv[2] = {r.minX(), r.minY()};
    uv[3] = {r.maxX(), r.minY()};
  } else {
    // Stored turned clockwise: the region is height x width texels.
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    uv[0] = {x, y};
    uv[1] = {x, y + w};
    uv[2] = {x + h, y};
    uv[3] = {x + h, y + w};
  }
  if (quad.flipX) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (quad.flipY) {
    std::swap(uv[0], uv[2]);
    std::swap(uv[1], uv[3]);
  }
  const Vertex v[4] = {
      {{dest.minX(), dest.minY()}, color, {uv[0].x / tw, uv[0].y / th}},
      {{dest.maxX(), dest.minY()}, color, {uv[1].x / tw, uv[1].y / th}},
      {{dest.minX(), dest.maxY()}, color, {uv[2].x / tw, uv[2].y / th}},
      {{dest.maxX(), dest.maxY()}, color, {uv[3].x / tw, uv[3].y / th}},
  };
  static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(&texture, v, kQuadIndices, world, blend);
}

bool Renderer::blitQuad(SDL_Texture* sdlTexture, Texture& texture, const TextureQuad& quad, const Rect& dest,
                        const Affine& m, Color4B color, BlendMode blend) {
  // Where the picture's corners land, mirrored as asked; a frame stored
  // turned has its texel rows along the picture's columns.
  const float l = quad.flipX ? dest.maxX() : dest.minX(), r = quad.flipX ? dest.minX() : dest.maxX();
  const float t = quad.flipY ? dest.minY() : dest.maxY(), b = quad.flipY ? dest.maxY() : dest.minY();
  Vec2 texTL{l, t}, texTR{r, t}, texBL{l, b};
  if (quad.rotated) {
    texTL = {l, b};
    texTR = {l, t};
    texBL = {r, b};
  }
  const Vec2 origin = m.apply(texTL);
  const Vec2 ex = m.apply(texTR) - origin;  // the texture's x axis on the output
  const Vec2 ey = m.apply(texBL) - origin;  // and its y axis (downwards in texels)
  const float w = ex.length(), h = ey.length();
  if (w == 0.0f || h == 0.0f) return true;  // nothing to see
  const float eps = 1e-4f * (w + h);
  double angle = 0.0;
  bool flipH = false, flipV = false;
  if (std::fabs(ex.y) <= eps && std::fabs(ey.x) <= eps) {
    flipH = ex.x < 0.0f;
    flipV = ey.y < 0.0f;
  } else if (std::fabs(ex.x) <= eps && std::fabs(ey.y) <= eps) {
    // A quarter turn clockwise on the output takes x to +y and y to -x.
    angle = 90.0;
    flipH = ex.y < 0.0f;
    flipV = ey.x > 0.0f;
  } else {
    return false;  // turned or skewed: triangles
  }
  const Vec2 centre = origin + (ex + ey) * 0.5f;
  // A quarter turn swaps the box's sides on the output.
  const float hx = (angle == 0.0 ? w : h) * 0.5f, hy = (angle == 0.0 ? h : w) * 0.5f;
  if (missesClip(centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy)) return true;
  retain(texture);
  // Built in place: a frame records one of these per sprite.
  Command& c = commands_.emplace_back();
  c.kind = Command::Kind::Copy;
  c.blend = blend;
  c.texture = sdlTexture;
  c.source = &texture;
  const float sw = quad.rotated ? quad.rect.size.height : quad.rect.size.width;
  const float sh = quad.rotated ? quad.rect.size.width : quad.rect.size.height;
  c.rect = {roundToInt(quad.rect.origin.x), roundToInt(quad.rect.origin.y), roundToInt(sw), roundToInt(sh)};
  c.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  c.angle = static_cast<float>(angle);
  c.flip = static_cast<std::uint8_t>((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));
  c.color = {color.r, color.g, color.b, color.a};
  return true;
}

void Renderer::drawSolidRect(const Rect& rect, const Affine& world, Color4B color) {
  if (!canDraw() || color.a == 0) return;
  const Output& out = output();
  const Affine m = out.device * world;
  if (out.polygons.empty() && m.b == 0.0f && m.c == 0.0f) {
    // Axis-aligned on the output: SDL fills it directly, far faster than
    // shading two triangles in the software renderer.
    const Vec2 p = m.apply(rect.origin);
    const Vec2 q = m.apply({rect.maxX(), rect.maxY()});
    Command c;
    c.kind = Command::Kind::Fill;
    c.blend = color.a == 255 ? BlendMode::Opaque : BlendMode::Normal;
    c.dst = {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
    c.color = {color.r, color.g, color.b, color.a};
    if (c.dst.w <= 0.0f || c.dst.h <= 0.0f) return;
    if (missesClip(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h)) return;
    if (software_ && color.a < 255 && c.dst.w * c.dst.h >= 1024.0f) {
      // SDL's software blending of a fill into RGBA is slow; a picture of
      // the colour, blitted unscaled and untinted, takes its fast path.
      const SDL_Rect box{static_cast<int>(std::lround(c.dst.x)), static_cast<int>(std::lround(c.dst.y)),
                         static_cast<int>(std::lround(c.dst.w)), static_cast<int>(std::lround(c.dst.h))};
      if (box.w > 0 && box.h > 0) {
        Texture& swatch = swatchFor(box.w, box.h, color);
        if (SDL_Texture* t = swatch.sdlTexture(*this)) {
          Command k;
          k.kind = Command::Kind::Copy;
          k.texture = t;
          k.source = &swatch;
          k.rect = {0, 0, box.w, box.h};
          k.dst = {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                   static_cast<float>(box.h)};
          k.color = {255, 255, 255, 255};
          // Held even inside a frame: a later fill may evict it before the flush.
          retained_.push_back(swatch.shared_from_this());
          pushCommand(k);
          return;
        }
      }
    }
    pushCommand(c);
    return;
  }
  const Vertex v[4] = {
      {{rect.minX(), rect.minY()}, color, {}},
      {{rect.maxX(), rect.minY()}, color, {}},
      {{rect.minX(), rect.maxY()}, color, {}},
      {{rect.maxX(), rect.maxY()}, color, {}},
  };
  static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(nullptr, v, kQuadIndices, world, BlendMode::Normal);
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             const Affine& world, BlendMode blend) {
  if (!canDraw() || vertices.empty() || indices.size() < 3) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    sdlTexture = texture->sdlTexture(*this);
    if (!sdlTexture) return;
    retain(*texture);
  }
  const Output& out = output();
  const Affine m = out.device * world;
  scratch_.clear();
  scratch_.reserve(vertices.size());
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vertex& v : vertices) {
    const Vec2 p = m.apply(v.position);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    scratch_.push_back(
        SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.texCoord.x, v.texCoord.y}});
  }
  // Geometry wholly beside the view (the floors of rooms passed, marks
  // and particles behind the camera) never reaches SDL.
  if (missesClip(minX, minY, maxX, maxY)) return;
  const std::size_t usable = indices.size() - indices.size() % 3;
  const int n = static_cast<int>(scratch_.size());
  if (!texture && blend == BlendMode::Normal &&
      std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a == 255; })) {
    // Blending an opaque colour is a copy; SDL's software renderer blends a
    // flat triangle through a temporary surface of its own, a copy needs none.
    blend = BlendMode::Opaque;
  }
  for (std::size_t i = 0; i < usable; ++i) {
    if (indices[i] < 0 || indices[i] >= n) return;  // caller error: draw nothing rather than read wild memory
  }
  const bool fixTexels = texture && texture->isPaddedForSoftware();
  if (out.polygons.empty() && !fixTexels) {
    emitTriangles(sdlTexture, blend, scratch_.data(), n, indices.data(), static_cast<int>(usable));
    return;
  }
  std::vector<SDL_Vertex>& list = cut_;
  list.clear();
  for (std::size_t i = 0; i < usable; i += 3) {
    const SDL_Vertex tri[3] = {scratch_[indices[i]], scratch_[indices[i + 1]], scratch_[indices[i + 2]]};
    if (out.polygons.empty()) {
      list.insert(list.end(), tri, tri + 3);
    } else {
      PolygonClipper::clipTriangle(tri, out.polygons, list);
    }
  }
  if (list.empty()) return;
  if (fixTexels) correctSoftwareTexels(*texture, list);
  scratchIndices_.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) scratchIndices_[i] = static_cast<int>(i);
  emitTriangles(sdlTexture, blend, list.data(), static_cast<int>(list.size()), scratchIndices_.data(),
                static_cast<int>(list.size()));
}

// SDL's software renderer (2.26) maps a triangle's texel span [s0, s1] onto
// [s0, s1 - 1], dropping the last row and column of every textured quad.
// Stretching each triangle's span by one texel, into a one-texel border the
// texture carries for this renderer, gives back exact sampling.
void Renderer::correctSoftwareTexels(const Texture& texture, std::vector<SDL_Vertex>& triangles) {
  const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
  const float pw = w + 1.0f, ph = h + 1.0f;  // the uploaded size
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    float minS = 1e30f, maxS = -1e30f, minT = 1e30f, maxT = -1e30f;
    for (std::size_t k = t; k < t + 3; ++k) {
      minS = std::min(minS, triangles[k].tex_coord.x * w);
      maxS = std::max(maxS, triangles[k].tex_coord.x * w);
      minT = std::min(minT, triangles[k].tex_coord.y * h);
      maxT = std::max(maxT, triangles[k].tex_coord.y * h);
    }
    for (std::size_t k = t; k < t + 3; ++k) {
      float s = triangles[k].tex_coord.x * w, u = triangles[k].tex_coord.y * h;
      if (maxS - minS > 1e-3f) s = minS + (s - minS) * (maxS - minS + 1.0f) / (maxS - minS);
      if (maxT - minT > 1e-3f) u = minT + (u - minT) * (maxT - minT + 1.0f) / (maxT - minT);
      triangles[k].tex_coord = {std::min(s, pw) / pw, std::min(u, ph) / ph};
    }
  }
}

void Renderer::emitTriangles(SDL_Texture* texture, BlendMode blend, const SDL_Vertex* vertices, int count,
                             const int* indices, int indexCount) {
  // Joins the previous geometry command when nothing differs, so a run of
  // particles or shapes is one SDL_RenderGeometry call.
  const int base = static_cast<int>(vertices_.size());
  Command* last = commands_.empty() ? nullptr : &commands_.back();
  const bool join = last && last->kind == Command::Kind::Geometry && last->texture == texture &&
                    last->blend == blend && last->first + last->range.count == base &&
                    last->range.firstIndex + last->range.indexCount == static_cast<int>(indices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  const int offset = join ? base - last->first : 0;
  for (int i = 0; i < indexCount; ++i) indices_.push_back(indices[i] + offset);
  if (join) {
    last->range.count += count;
    last->range.indexCount += indexCount;
    return;
  }
  Command c;
  c.kind = Command::Kind::Geometry;
  c.blend = blend;
  c.texture = texture;
  c.first = base;
  c.range = {count, static_cast<int>(indices_.size()) - indexCount, indexCount};
  pushCommand(c);
}

bool Renderer::blitStretchedOffOutput(const Command& c) {
  // SDL stretches a blit that leaves the output into a temporary surface
  // (nearest texels, no blending), then blends that unstretched. Doing the
  // same into pictures kept for the purpose, one per blend state so their
  // blit flags never change, gives the same pixels with no allocation.
  if (c.source->filter() != TextureFilter::Nearest) return false;
  if (textureFormat_ != SDL_PIXELFORMAT_ARGB8888 && textureFormat_ != SDL_PIXELFORMAT_RGBA32) return false;
  const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                   static_cast<int>(c.dst.h)};
  if (d.w <= 0 || d.h <= 0 || (d.w == c.rect.w && d.h == c.rect.h)) return false;
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(sdl_, &outW, &outH) != 0) return false;
  if (d.x >= 0 && d.y >= 0 && d.x + d.w <= outW && d.y + d.h <= outH) return false;
  const int sw = c.source->width(), sh = c.source->height();
  if (c.rect.x < 0 || c.rect.y < 0 || c.rect.w <= 0 || c.rect.h <= 0 || c.rect.x + c.rect.w > sw ||
      c.rect.y + c.rect.h > sh || c.source->pixels().size() != static_cast<std::size_t>(sw) * sh * 4) {
    return false;
  }
  if (d.w > 4096 || d.h > 4096) return false;
  // The source rectangle, in the texture format, at the corner of a picture of its own.
  if (!stretchSource_ || stretchSource_->w < c.rect.w || stretchSource_->h < c.rect.h) {
    if (stretchSource_) SDL_FreeSurface(stretchSource_);
    const int w = std::max(c.rect.w, stretchSource_ ? stretchSource_->w : 256);
    const int h = std::max(c.rect.h, stretchSource_ ? stretchSource_->h : 256);
    stretchSource_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, textureFormat_);
    if (!stretchSource_) return false;
  }
  const bool swapRedBlue = textureFormat_ == SDL_PIXELFORMAT_ARGB8888;
  const std::uint8_t* pixels = c.source->pixels().data();
  for (int y = 0; y < c.rect.h; ++y) {
    const std::uint8_t* from = pixels + (static_cast<std::size_t>(c.rect.y + y) * sw + c.rect.x) * 4;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(stretchSource_->pixels) +
                                                static_cast<std::size_t>(y) * stretchSource_->pitch);
    for (int x = 0; x < c.rect.w; ++x) {
      std::uint32_t v;
      std::memcpy(&v, from + static_cast<std::size_t>(x) * 4, 4);
      if (swapRedBlue) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      to[x] = v;
    }
  }
  const bool tinted = (c.color.r & c.color.g & c.color.b) != 255;
  const std::size_t way =
      (tinted ? 1u : 0u) | (c.color.a != 255 ? 2u : 0u) | static_cast<std::size_t>(c.blend) << 2;
  if (way >= stretched_.size()) return false;
  Stretched& out = stretched_[way];
  if (!out.texture || out.surface->w < d.w || out.surface->h < d.h) {
    if (out.surface) SDL_FreeSurface(out.surface);
    if (out.texture) SDL_DestroyTexture(out.texture);
    out = {};
    const int w = std::max(d.w, outW), h = std::max(d.h, outH);
    out.texture = SDL_CreateTexture(sdl_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!out.texture) return false;
    void* memory = nullptr;
    int pitch = 0;
    // The software renderer's texture is a surface that never moves: one
    // surface over its pixels serves every later stretch.
    if (SDL_LockTexture(out.texture, nullptr, &memory, &pitch) != 0) return false;
    out.surface = SDL_CreateRGBSurfaceWithFormatFrom(memory, w, h, 32, pitch, textureFormat_);
    SDL_UnlockTexture(out.texture);
    if (!out.surface) return false;
    modTexture_ = nullptr;
  }
  void* memory = nullptr;
  int pitch = 0;
  // Locking waits for earlier blits from the same picture.
  if (SDL_LockTexture(out.texture, nullptr, &memory, &pitch) != 0) return false;
  const SDL_Rect from{0, 0, c.rect.w, c.rect.h};
  SDL_Rect into{0, 0, d.w, d.h};
  const int stretchedOk = SDL_SoftStretch(stretchSource_, &from, out.surface, &into);
  SDL_UnlockTexture(out.texture);
  if (stretchedOk != 0) return false;
  if (out.texture != modTexture_ || c.blend != modBlend_ ||
      std::memcmp(&c.color, &modColor_, sizeof modColor_) != 0) {
    SDL_SetTextureColorMod(out.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(out.texture, c.color.a);
    SDL_SetTextureBlendMode(out.texture, toSdl(c.blend));
    modTexture_ = out.texture;
    modBlend_ = c.blend;
    modColor_ = c.color;
  }
  const SDL_Rect whole{0, 0, d.w, d.h};
  SDL_RenderCopyF(sdl_, out.texture, &whole, &c.dst);
  ++stats_.blits;
  return true;
}

Texture& Renderer::swatchFor(int w, int h, Color4B color) {
  for (Swatch& s : swatches_) {
    if (s.width == w && s.height == h && s.color == color) {
      s.lastUse = ++swatchClock_;
      return *s.texture;
    }
  }
  // Few sizes and colours are in use at once (overlays, panels); the least
  // recently used swatch makes room.
  constexpr std::size_t kSwatches = 6;
  Swatch* slot = nullptr;
  if (swatches_.size() < kSwatches) {
    slot = &swatches_.emplace_back();
  } else {
    slot = &*std::min_element(swatches_.begin(), swatches_.end(),
                              [](const Swatch& a, const Swatch& b) { return a.lastUse < b.lastUse; });
  }
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = color.r;
    px[i + 1] = color.g;
    px[i + 2] = color.b;
    px[i + 3] = color.a;
  }
  slot->width = w;
  slot->height = h;
  slot->color = color;
  slot->lastUse = ++swatchClock_;
  slot->texture = Texture::fromPixels(w, h, std::move(px), "fill");
  return *slot->texture;
}

// --- Clipping -------------------------------------------------------------------

void Renderer::pushClipRect(const Rect& designRect) {
  Output& out = output();
  const Rect box = transformRect(designRect, out.device);
  const int x0 = static_cast<int>(std::floor(box.minX() + 0.5f));
  const int y0 = static_cast<int>(std::floor(box.minY() + 0.5f));
  const int x1 = static_cast<int>(std::floor(box.maxX() + 0.5f));
  const int y1 = static_cast<int>(std::floor(box.maxY() + 0.5f));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (!out.clips.empty()) rect = intersect(out.clips.back(), rect);
  out.clips.push_back(rect);
  emitClip();
}

void Renderer::popClipRect() {
  Output& out = output();
  if (out.clips.empty()) return;
  out.clips.pop_back();
  emitClip();
}

void Renderer::pushClipPolygons(std::vector<std::vector<Vec2>> polygons) {
  Output& out = output();
  for (auto& polygon : polygons) {
    for (Vec2& p : polygon) p = out.device.apply(p);
  }
  out.polygons.push_back(std::move(polygons));
}

void Renderer::popClipPolygons(std::vector<std::vector<Vec2>>* handBack) {
  Output& out = output();
  if (out.polygons.empty()) return;
  if (handBack) *handBack = std::move(out.polygons.back());
  out.polygons.pop_back();
}

bool Renderer::clipsToPolygons() const {
  return !outputs_.back().polygons.empty();
}

// --- Targets and custom commands -------------------------------------------------

void Renderer::beginTarget(Texture& target, std::optional<Color4B> clear) {
  Output out;
  out.target = target.isTarget() ? target.sdlTexture(*this) : nullptr;
  if (!out.target) {
    logError("render", "beginTarget: '" + target.name() + "' is not a usable render target");
    outputs_.push_back(std::move(out));  // drawing until endTarget is dropped
    updateClipBox();
    return;
  }
  retain(target);
  out.valid = true;
  out.device = {1, 0, 0, -1, 0, static_cast<float>(target.height())};
  outputs_.push_back(std::move(out));
  Command c;
  c.kind = Command::Kind::Target;
  c.texture = outputs_.back().target;
  pushCommand(c);
  if (clear) {
    Command k;
    k.kind = Command::Kind::Clear;
    k.color = {clear->r, clear->g, clear->b, clear->a};
    pushCommand(k);
  }
  emitClip();
}

void Renderer::endTarget() {
  if (outputs_.size() < 2) {
    logWarning("render", "endTarget without beginTarget");
    return;
  }
  const bool wasValid = outputs_.back().valid;
  outputs_.pop_back();
  if (!wasValid) {
    updateClipBox();
    return;
  }
  Command c;
  c.kind = Command::Kind::Target;
  c.texture = output().target;
  pushCommand(c);
  emitClip();
}

void Renderer::addCustomCommand(std::function<void()> fn) {
  if (!fn) return;
  Command c;
  c.kind = Command::Kind::Custom;
  c.first = static_cast<int>(customs_.size());
  customs_.push_back(std::move(fn));
  pushCommand(c);
}

void Renderer::flush() {
  if (flushing_ || !sdl_) return;
  flushing_ = true;
  modTexture_ = nullptr;
  // By index: a custom command may queue more work, which runs in this pass.
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (!runPlainCopy(commands_[i])) runCommand(i);
  }
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  customs_.clear();
  retained_.clear();
  flushing_ = false;
}

// Most commands of a frame: a picture placed upright, unmirrored and
// unstretched, drawn from its own texture (no copy to choose or make). The
// same calls as runCommand makes for it, without the rest of its work.
inline bool Renderer::runPlainCopy(const Command& c) {
  if (c.kind != Command::Kind::Copy || c.flip != SDL_FLIP_NONE || c.angle != 0.0f) return false;
  if (static_cast<int>(c.dst.w) != c.rect.w || static_cast<int>(c.dst.h) != c.rect.h) return false;
  SDL_Texture* texture = c.texture;
  if (software_ && c.source) {
    const bool tinted = (c.color.r & c.color.g & c.color.b) != 255;
    const unsigned way =
        (tinted ? 1u : 0u) | (c.color.a != 255 ? 2u : 0u) | static_cast<unsigned>(c.blend) << 2;
    texture = c.source->readySdlTextureFor(serial_, way);
    if (!texture) return false;
  }
  setCopyState(texture, c);
  SDL_RenderCopyF(sdl_, texture, &c.rect, &c.dst);
  ++stats_.blits;
  return true;
}

inline void Renderer::setCopyState(SDL_Texture* texture, const Command& c) {
  // Runs of one texture with one tint (tiles, walls) set the state once.
  if (texture != modTexture_ || c.blend != modBlend_ || std::memcmp(&c.color, &modColor_, sizeof modColor_) != 0) {
    SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture, c.color.a);
    SDL_SetTextureBlendMode(texture, toSdl(c.blend));
    modTexture_ = texture;
    modBlend_ = c.blend;
    modColor_ = c.color;
  }
}

void Renderer::runCommand(std::size_t index) {
  // By reference: only a custom command may grow the list, and it reads
  // nothing of its command after it ran.
  const Command& c = commands_[index];
  switch (c.kind) {
    case Command::Kind::Copy: {
      SDL_Texture* texture = c.texture;
      SDL_Rect rect = c.rect;
      bool plain = c.flip == SDL_FLIP_NONE && c.angle == 0.0;
      // SDL drops the fractions of the size.
      const bool stretched = static_cast<int>(c.dst.w) != c.rect.w || static_cast<int>(c.dst.h) != c.rect.h;
      if (software_ && c.source && plain && stretched && blitStretchedOffOutput(c)) break;
      if (software_ && c.source) {
        // Each way of drawing a picture takes a copy of its own (see
        // Texture::sdlTextureFor).
        const bool tinted = (c.color.r & c.color.g & c.color.b) != 255;
        const unsigned way = (tinted ? 1u : 0u) | (c.color.a != 255 ? 2u : 0u) |
                             static_cast<unsigned>(c.blend) << 2 | (stretched ? 16u : 0u);
        const int width = c.source->width();
        // Copies of a large sheet take a while to make: one a frame, and
        // the picture itself until then.
        const std::size_t copies = c.source->copyCount();
        const bool mayMake = copiesToMake_ > 0;
        if (plain) {
          if (SDL_Texture* ready = c.source->readySdlTextureFor(serial_, way)) {
            texture = ready;  // the usual case: the picture itself, drawn its own way
          } else if (SDL_Texture* t = c.source->sdlTextureFor(*this, way, false, c.rect.x, c.rect.y, c.rect.w,
                                                               c.rect.h, mayMake)) {
            texture = t;
          }
        } else if (textureFormat_ == SDL_PIXELFORMAT_ARGB8888 && c.flip == SDL_FLIP_HORIZONTAL &&
                   c.angle == 0.0 && !stretched && c.blend != BlendMode::Opaque && c.rect.x >= 0 &&
                   c.rect.x + c.rect.w <= width) {
          // Mirrored, unstretched: the same texels from the mirrored copy.
          // SDL mirrors through an ARGB8888 surface and blends that, so
          // only pictures in that format blend the same from a copy.
          if (SDL_Texture* t = c.source->sdlTextureFor(*this, way, true, c.rect.x, c.rect.y, c.rect.w,
                                                       c.rect.h, mayMake)) {
            texture = t;
            rect.x = width - c.rect.x - c.rect.w;
            plain = true;
          }
        }
        if (c.source->copyCount() != copies && copiesToMake_ > 0) --copiesToMake_;
      }
      setCopyState(texture, c);
      if (plain) {
        SDL_RenderCopyF(sdl_, texture, &rect, &c.dst);
      } else {
        SDL_RenderCopyExF(sdl_, texture, &rect, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
      }
      ++stats_.blits;
      break;
    }
    case Command::Kind::Fill:
      SDL_SetRenderDrawBlendMode(sdl_, toSdl(c.blend));
      SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(sdl_, &c.dst);
      ++stats_.fills;
      break;
    case Command::Kind::Geometry:
      modTexture_ = nullptr;
      if (c.texture) {
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, toSdl(c.blend));
      } else {
        SDL_SetRenderDrawBlendMode(sdl_, toSdl(c.blend));
      }
      SDL_RenderGeometry(sdl_, c.texture, vertices_.data() + c.first, c.range.count,
                         indices_.data() + c.range.firstIndex, c.range.indexCount);
      ++stats_.geometryCalls;
      stats_.triangles += c.range.indexCount / 3;
      break;
    case Command::Kind::Clip:
      SDL_RenderSetClipRect(sdl_, c.clipOn ? &c.rect : nullptr);
      break;
    case Command::Kind::Target:
      SDL_SetRenderTarget(sdl_, c.texture);
      break;
    case Command::Kind::Clear:
      SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(sdl_);
      break;
    case Command::Kind::Custom: {
      modTexture_ = nullptr;  // the function may touch texture state
      // Moved out first: the function may queue work and grow the lists.
      auto fn = std::move(customs_[static_cast<std::size_t>(c.first)]);
      if (fn) fn();
      break;
    }
  }
}

}  // namespace engine
