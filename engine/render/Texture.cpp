#include "engine/render/Texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    logError("render", "texture '" + name + "': pixel buffer does not match its size");
    return nullptr;
  }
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

void Texture::release() {
  // A renderer that is gone took its textures with it.
  if (sdl_ && Renderer::isAlive(ownerSerial_)) SDL_DestroyTexture(sdl_);
  sdl_ = nullptr;
  ownerSerial_ = 0;
}

void Texture::setFilter(TextureFilter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  filterStale_ = true;
}

bool Texture::updatePixels(std::span<const std::uint8_t> rgba) {
  if (target_ || rgba.size() != pixels_.size()) return false;
  pixels_.assign(rgba.begin(), rgba.end());
  stale_ = true;
  return true;
}

SDL_Texture* Texture::sdlTexture(Renderer& renderer) {
  if (sdl_ && ownerSerial_ != renderer.serial()) release();
  if (!sdl_) {
    SDL_Renderer* r = renderer.sdl();
    if (!r) return nullptr;
    // Targets get the border too (left transparent): it is never sampled.
    padded_ = renderer.isSoftware();
    const int pad = padded_ ? 1 : 0;
    sdl_ = SDL_CreateTexture(r, renderer.textureFormat(),
                             target_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width_ + pad,
                             height_ + pad);
    if (!sdl_) {
      logError("render", "cannot create texture '" + name_ + "': " + SDL_GetError());
      return nullptr;
    }
    ownerSerial_ = renderer.serial();
    stale_ = true;
    filterStale_ = true;
    if (target_) {
      // A new target holds garbage on some back ends; start transparent.
      SDL_Texture* previous = SDL_GetRenderTarget(r);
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
    const int pad = padded_ ? 1 : 0;
    const int w = width_ + pad, h = height_ + pad;
    const std::uint8_t* source = pixels_.data();
    std::vector<std::uint8_t> bordered;
    if (padded_) {
      // Each row plus a copy of its last texel, then the last row again.
      bordered.resize(static_cast<std::size_t>(w) * h * 4);
      const std::size_t row = static_cast<std::size_t>(width_) * 4,
                        paddedRow = static_cast<std::size_t>(w) * 4;
      for (int y = 0; y < height_; ++y) {
        std::uint8_t* d = bordered.data() + y * paddedRow;
        std::memcpy(d, pixels_.data() + y * row, row);
        std::memcpy(d + row, d + row - 4, 4);
      }
      std::memcpy(bordered.data() + height_ * paddedRow, bordered.data() + (height_ - 1) * paddedRow,
                  paddedRow);
      source = bordered.data();
    }
    const int pitch = w * 4;
    std::vector<std::uint8_t> converted;
    if (renderer.textureFormat() != SDL_PIXELFORMAT_RGBA32) {
      converted.resize(static_cast<std::size_t>(w) * h * 4);
      if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, source, pitch, renderer.textureFormat(),
                            converted.data(), pitch) != 0) {
        converted.clear();
      }
      source = converted.empty() ? nullptr : converted.data();
    }
    if (!source || SDL_UpdateTexture(sdl_, nullptr, source, pitch) != 0) {
      logError("render", "cannot upload texture '" + name_ + "': " + SDL_GetError());
    }
    stale_ = false;
  }
  if (filterStale_) {
    SDL_SetTextureScaleMode(sdl_,
                            filter_ == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    filterStale_ = false;
  }
  return sdl_;
}

}  // namespace engine
