/*
 * Keeps a picture's RGBA pixels in memory and builds the SDL texture from them only when a
 * renderer asks for it. Changing pixels merely marks the upload and the copies as out of date;
 * sdlTexture then creates, uploads and filters, in that order, and sdlTextureFor builds on it to
 * hand out per-way copies on a software renderer. The SDL objects belong to the one renderer whose
 * serial is stored, and a request from another renderer drops and rebuilds them. beginNativeWrite
 * and endNativeWrite form a pair that skips the upload by writing into the locked texture.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
  // The sign test comes first, so a negative side never reaches the casts and becomes a huge size.
  // A 2 x 3 picture needs exactly 24 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    logError("render", "texture '" + name + "': pixel buffer does not match its size");
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = std::move(name);
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<Texture> Texture::makeTarget(int width, int height, std::string name) {
  if (width <= 0 || height <= 0) {
    logError("render", "render target '" + name + "' needs a positive size");
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = std::move(name);
  t->target_ = true;
  return t;
}

Texture::~Texture() {
  release();
}

// Goes back to the state before any upload, keeping the pixels in memory, so the next sdlTexture
// call can start afresh on any renderer.
void Texture::release() {
  // A renderer that is gone took its textures with it.
  const bool alive = (sdl_ || !copies_.empty()) && Renderer::isAlive(ownerSerial_);
  if (sdl_ && alive) SDL_DestroyTexture(sdl_);
  for (const Copy& copy : copies_) {
    if (copy.sdl && alive) SDL_DestroyTexture(copy.sdl);
  }
  copies_.clear();
  // The next renderer's first request chooses again which way the picture itself serves.
  hasWay_ = false;
  sdl_ = nullptr;
  ownerSerial_ = 0;
}

void Texture::setFilter(TextureFilter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  // No renderer is at hand here, so the change waits for the next sdlTexture call, which applies
  // it to the copies too.
  filterStale_ = true;
}

void Texture::markChanged() {
  stale_ = true;
  // The copies keep their SDL textures; with no area listed as current, each rectangle is written
  // again before its next use.
  for (Copy& copy : copies_) copy.current.clear();
}

void Texture::setStreaming(bool on) {
  streaming_ = on && !target_;
}

bool Texture::updatePixels(std::span<const std::uint8_t> rgba) {
  // The target test is needed besides the size test: a target has no pixels in memory, so an empty
  // span would match its size.
  if (target_ || rgba.size() != pixels_.size()) return false;
  // The caller may pass this texture's own buffer after editing it in place. memcpy must not be
  // given overlapping ranges, and only the marking is needed then.
  if (rgba.data() != pixels_.data()) std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  markChanged();
  return true;
}

Texture::NativeWrite Texture::beginNativeWrite(Renderer& renderer) {
  NativeWrite w;
  const std::uint32_t format = renderer.textureFormat();
  // endNativeWrite leaves stale_ as it is, so it must already be false here; otherwise the next
  // sdlTexture call would upload everything anyway. Every refusal returns before the lock, with
  // `native` null.
  if (nativeLocked_ || !createdStreaming_ || !sdl_ || ownerSerial_ != renderer.serial() || stale_ ||
      (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888)) {
    return w;
  }
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(sdl_, nullptr, &memory, &pitch) != 0) return w;
  nativeLocked_ = true;
  nativePixels_ = static_cast<std::uint8_t*>(memory);
  nativePitch_ = pitch;
  w.rgba = pixels_;
  w.native = nativePixels_;
  w.pitch = pitch;
  w.swapRedBlue = format == SDL_PIXELFORMAT_ARGB8888;
  return w;
}

void Texture::endNativeWrite() {
  if (!nativeLocked_) return;
  // The border is taken from the texels just written to the texture. With a width of 3, bytes 8 to
  // 11 of each row are repeated at bytes 12 to 15.
  if (padded_) {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    const std::size_t pitch = static_cast<std::size_t>(nativePitch_);
    for (int y = 0; y < height_; ++y) {
      std::uint8_t* d = nativePixels_ + static_cast<std::size_t>(y) * pitch;
      std::memcpy(d + row, d + row - 4, 4);
    }
    // Runs after the loop, so the last row already has its border texel and copying row + 4 bytes
    // fills the corner as well.
    std::memcpy(nativePixels_ + static_cast<std::size_t>(height_) * pitch,
                nativePixels_ + static_cast<std::size_t>(height_ - 1) * pitch, row + 4);
  }
  SDL_UnlockTexture(sdl_);
  nativeLocked_ = false;
  nativePixels_ = nullptr;
  // Unlike markChanged, this does not set stale_: the picture's own texture is up to date, and
  // only the copies lag behind.
  for (Copy& copy : copies_) copy.current.clear();
}

std::span<std::uint8_t> Texture::pixelsForWriting() {
  if (target_) return {};
  markChanged();
  return pixels_;
}

// The destination needs room for one more column and row when padded_ is set. Only two layouts are
// produced: ARGB8888 when asked for, and plain RGBA bytes for any other format, so callers must
// deal with the rest.
void Texture::convertInto(std::uint8_t* destination, int pitch, std::uint32_t format) const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  const bool swapRedBlue = format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* s = pixels_.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* d = destination + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    if (swapRedBlue) {
      // Bytes R G B A in memory become the 32-bit value A R G B.
      for (int x = 0; x < width_; ++x) {
        std::uint32_t v;
        std::memcpy(&v, s + x * 4, 4);
        // Green and alpha stay put while red and blue trade places. On a little-endian machine the
        // bytes 11 22 33 FF are read as 0xFF332211 and become 0xFF112233.
        v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        std::memcpy(d + x * 4, &v, 4);
      }
    } else {
      std::memcpy(d, s, row);
    }
    if (padded_) std::memcpy(d + row, d + row - 4, 4);
  }
  // The row copied here already carries its border texel, so the corner gets filled too.
  if (padded_) {
    std::memcpy(destination + static_cast<std::size_t>(height_) * static_cast<std::size_t>(pitch),
                destination + static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(pitch),
                row + 4);
  }
}

bool Texture::uploadStreaming(Renderer& renderer) {
  void* memory = nullptr;
  int pitch = 0;
  // SDL chooses the pitch, which may be wider than a row of texels, so it is passed on rather than
  // computed.
  if (SDL_LockTexture(sdl_, nullptr, &memory, &pitch) != 0) return false;
  convertInto(static_cast<std::uint8_t*>(memory), pitch, renderer.textureFormat());
  SDL_UnlockTexture(sdl_);
  return true;
}

bool Texture::uploadStatic(Renderer& renderer) {
  const int pad = padded_ ? 1 : 0;
  const int w = width_ + pad, h = height_ + pad;
  const int pitch = w * 4;
  const std::uint32_t format = renderer.textureFormat();
  const bool direct = format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888;
  // Staging is needed because SDL_UpdateTexture takes one finished block, border included, at four
  // bytes a texel.
  std::vector<std::uint8_t> staged(static_cast<std::size_t>(pitch) * h);
  if (direct) {
    convertInto(staged.data(), pitch, format);
  } else {
    // convertInto cannot write other formats, so the padded picture is laid out as RGBA first and
    // SDL converts the whole of it, border and all.
    std::vector<std::uint8_t> rgba(staged.size());
    convertInto(rgba.data(), pitch, SDL_PIXELFORMAT_RGBA32);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch, format, staged.data(), pitch) !=
        0)
      return false;
  }
  return SDL_UpdateTexture(sdl_, nullptr, staged.data(), pitch) == 0;
}

SDL_Texture* Texture::sdlTexture(Renderer& renderer) {
  // A texture left from another renderer is unusable here; releasing it makes the creation below
  // run again.
  if (sdl_ && ownerSerial_ != renderer.serial()) release();
  if (!sdl_) {
    SDL_Renderer* r = renderer.sdl();
    if (!r) return nullptr;
    // Targets get the border too (left transparent): it is never sampled.
    padded_ = renderer.isSoftware();
    const int pad = padded_ ? 1 : 0;
    sdl_ = SDL_CreateTexture(r, renderer.textureFormat(),
                             target_      ? SDL_TEXTUREACCESS_TARGET
                             : streaming_ ? SDL_TEXTUREACCESS_STREAMING
                                          : SDL_TEXTUREACCESS_STATIC,
                             width_ + pad, height_ + pad);
    if (!sdl_) {
      logError("render", "cannot create texture '" + name_ + "': " + SDL_GetError());
      return nullptr;
    }
    ownerSerial_ = renderer.serial();
    // Remembers how this SDL texture was really created. setStreaming may change streaming_ later,
    // but locking depends on the access mode the texture got.
    createdStreaming_ = streaming_ && !target_;
    stale_ = true;
    filterStale_ = true;
    if (target_) {
      // A new target holds garbage on some back ends; start transparent.
      SDL_Texture* previous = SDL_GetRenderTarget(r);
      // Creation can happen in the middle of drawing, so the current target and clip are saved and
      // put back. The target is restored first, because SDL applies the clip rectangle to
      // whichever target is current.
      SDL_Rect clip;
      SDL_RenderGetClipRect(r, &clip);
      const bool clipped = SDL_RenderIsClipEnabled(r);
      SDL_SetRenderTarget(r, sdl_);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      SDL_SetRenderTarget(r, previous);
      SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
      stale_ = false;
    }
  }
  if (stale_ && !target_) {
    const std::uint32_t format = renderer.textureFormat();
    const bool streamed =
        createdStreaming_ && (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888);
    if (!(streamed ? uploadStreaming(renderer) : uploadStatic(renderer))) {
      logError("render", "cannot upload texture '" + name_ + "': " + SDL_GetError());
    }
    stale_ = false;
  }
  if (filterStale_) {
    applyFilter(sdl_);
    // Copies made later get their filter on creation, so only existing ones need it here.
    for (const Copy& copy : copies_) applyFilter(copy.sdl);
    filterStale_ = false;
  }
  return sdl_;
}

void Texture::applyFilter(SDL_Texture* texture) const {
  SDL_SetTextureScaleMode(texture,
                          filter_ == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

SDL_Texture* Texture::sdlTextureFor(Renderer& renderer, unsigned way, bool mirrored, int x, int y, int w,
                                    int h, bool mayMake) {
  SDL_Texture* picture = sdlTexture(renderer);
  const std::uint32_t format = renderer.textureFormat();
  // Targets cannot be read on the drawing side, and other renderers keep
  // their blit state on the GPU: the picture itself serves every way.
  if (!picture || target_ || !renderer.isSoftware() ||
      (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888)) {
    // A null for a mirrored request means there is no mirrored picture to blit; the plain one
    // would show the wrong way round.
    return mirrored ? nullptr : picture;
  }
  // The first request settles way_ even if it is a mirrored one; a later unmirrored request of the
  // same way then uses the picture itself.
  if (!hasWay_) {
    hasWay_ = true;
    way_ = way;
  }
  if (!mirrored && way == way_) return picture;
  // A filtered stretch reads one texel past the rectangle's edges.
  const Area area{std::max(0, x - 1), std::max(0, y - 1), std::min(width_, x + w + 1),
                  std::min(height_, y + h + 1)};
  // The area is clamped to the picture: in one 64 texels wide, x 16 and w 16 give columns 15 to
  // 33, the last excluded. A rectangle wholly outside comes out empty, so there is nothing to
  // bring up to date.
  if (area.x0 >= area.x1 || area.y0 >= area.y1) return mirrored ? nullptr : picture;
  Copy* copy = nullptr;
  for (Copy& c : copies_) {
    if (c.way == way && c.mirrored == mirrored) copy = &c;
  }
  if (!copy) {
    if (!mayMake) return nullptr;
    const int pad = padded_ ? 1 : 0;
    SDL_Texture* made =
        SDL_CreateTexture(renderer.sdl(), format, SDL_TEXTUREACCESS_STREAMING, width_ + pad, height_ + pad);
    if (!made) {
      logError("render", "cannot copy texture '" + name_ + "': " + SDL_GetError());
      return nullptr;
    }
    applyFilter(made);
    // The pointer into copies_ holds only until the vector next grows, so it must not be kept
    // beyond this call.
    copy = &copies_.emplace_back(Copy{way, mirrored, made, {}});
    copy->current.reserve(64);
  }
  // One recorded area has to hold the whole rectangle; two that cover it only together do not
  // count, and it is then written again.
  for (const Area& a : copy->current) {
    if (a.x0 <= area.x0 && a.y0 <= area.y0 && a.x1 >= area.x1 && a.y1 >= area.y1) return copy->sdl;
  }
  if (!syncArea(renderer, *copy, area)) return nullptr;
  return copy->sdl;
}

bool Texture::syncArea(Renderer& renderer, Copy& copy, Area area) {
  // Few rectangles are drawn one way; past a few hundred the whole picture
  // is brought up to date at once.
  constexpr std::size_t kAreas = 256;
  if (copy.current.size() >= kAreas) area = {0, 0, width_, height_};
  const int w = area.x1 - area.x0, h = area.y1 - area.y0;
  // A mirrored copy holds the area at the opposite side. With a width of 64, columns 15 to 33 land
  // at 31 to 49, and texel 15 ends up at column 48, which is 63 - 15.
  const SDL_Rect at{copy.mirrored ? width_ - area.x1 : area.x0, area.y0, w, h};
  void* memory = nullptr;
  int pitch = 0;
  // Only this rectangle is locked, so `memory` points at its first texel and the areas written
  // earlier stay as they are.
  if (SDL_LockTexture(copy.sdl, &at, &memory, &pitch) != 0) return false;
  auto* out = static_cast<std::uint8_t*>(memory);
  const bool swapRedBlue = renderer.textureFormat() == SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* s =
        pixels_.data() +
        (static_cast<std::size_t>(area.y0 + y) * width_ + static_cast<std::size_t>(area.x0)) * 4;
    auto* d = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      std::uint32_t v;
      std::memcpy(&v, s + static_cast<std::size_t>(x) * 4, 4);
      if (swapRedBlue) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      d[copy.mirrored ? w - 1 - x : x] = v;
    }
  }
  SDL_UnlockTexture(copy.sdl);
  // The whole picture covers every smaller area, so the list shrinks to one entry and later
  // look-ups succeed at once.
  if (area.x0 == 0 && area.y0 == 0 && area.x1 == width_ && area.y1 == height_) copy.current.clear();
  copy.current.push_back(area);
  return true;
}

}  // namespace engine
