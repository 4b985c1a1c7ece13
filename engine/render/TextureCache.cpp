/*
 * Turns a path into a texture once and hands out the same shared texture afterwards. load looks in
 * the cache, reads the file, passes its bytes to decode and stores the result; a failure stores no
 * texture, so a later call tries again. decode tells the two accepted kinds apart by their first
 * bytes: the container, which needs all four key parts set beforehand, or PNG. It changes no cache
 * state, so it also serves callers that want no caching.
 */
#include "engine/render/TextureCache.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/SheetContainer.h"

namespace engine {
namespace {

constexpr char kContainerMagic[4] = {'M', 'V', 'S', 'C'};
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before its shift, so a high first byte cannot overflow a signed int. The
// bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}

// The pack's pictures are PNG, and only PNG is decoded: a decoder picked by
// content would take any format a file claims. The size in the header is
// checked first, since the decoder allocates whatever it says.
bool checkPngHeader(std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // 33 bytes are the signature (8) and the whole header chunk: length (4), type (4), data (13) and
  // checksum (4). This test also keeps the reads below in bounds.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
    return fail("not a PNG picture");
  if (bigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return fail("PNG without its header chunk");
  const std::uint32_t width = bigEndian32(bytes.data() + 16), height = bigEndian32(bytes.data() + 20);
  if (width == 0 || height == 0) return fail("PNG of no size");
  // The sides are unsigned, so one with its top bit set counts as huge and is refused here.
  if (width > TextureCache::kMaxPictureSide || height > TextureCache::kMaxPictureSide)
    return fail("PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, beyond the " +
                std::to_string(TextureCache::kMaxPictureSide) + " pixel limit");
  return true;
}

std::filesystem::path resolve(const std::string& path) {
  const std::filesystem::path p(path);
  return p.is_absolute() ? p : paths::asset(path);
}

}  // namespace

TextureCache& TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

void TextureCache::setKeyPart(int index, std::uint32_t value) {
  if (index < 0 || index > 3) {
    logError("render", "texture key part " + std::to_string(index) + " out of range 0..3");
    return;
  }
  // Zero is a valid part, so a separate flag records that it was set.
  key_[static_cast<std::size_t>(index)] = value;
  keySet_[static_cast<std::size_t>(index)] = true;
}

bool TextureCache::hasKey() const {
  return keySet_[0] && keySet_[1] && keySet_[2] && keySet_[3];
}

void TextureCache::clearKey() {
  key_ = {};
  keySet_ = {};
}

std::optional<TexturePtr> TextureCache::decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                               std::string* error) const {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kContainerMagic, 4) == 0) {
    if (!hasKey()) {
      if (error) *error = "the texture key is not complete";
      return std::nullopt;
    }
    std::string why;
    auto image = decodeSheetContainer(bytes, key_, &why);
    if (!image) {
      if (error) *error = why;
      return std::nullopt;
    }
    // The buffer is moved, not copied; fromPixels gives null when its size does not match the
    // sides.
    auto texture = Texture::fromPixels(image->width, image->height, std::move(image->rgba), name);
    if (!texture) {
      if (error) *error = "bad image size";
      return std::nullopt;
    }
    return texture;
  }
  if (!checkPngHeader(bytes, error)) return std::nullopt;
  // SDL reads straight from `bytes` without copying, so they must stay alive until decoding is
  // done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  if (rw) SDL_RWclose(rw);
  if (!loaded) {
    if (error) *error = std::string("not a picture: ") + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("cannot convert: ") + SDL_GetError();
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // A surface row may have padding after its texels, whereas fromPixels wants them packed, so
    // rows are copied one by one.
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                src + static_cast<std::size_t>(y) * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
  }
  // Read before the surface is freed, as they are still needed below.
  const int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  auto texture = Texture::fromPixels(w, h, std::move(pixels), name);
  if (!texture) return std::nullopt;
  return texture;
}

TexturePtr TextureCache::load(const std::string& path) {
  if (auto found = find(path)) return found;
  const auto file = resolve(path);
  std::string why;
  auto bytes = readFile(file, kDefaultReadLimit, &why);
  if (!bytes) {
    lastError_ = why;
    logError("render", "texture '" + path + "': " + why);
    return nullptr;
  }
  std::string error;
  auto texture =
      decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), path, &error);
  if (!texture) {
    lastError_ = file.string() + ": " + error;
    logError("render", "texture '" + path + "': " + error);
    return nullptr;
  }
  // The key is the path as given, not the resolved file, so two spellings of one file are loaded
  // and kept separately.
  textures_[path] = *texture;
  return *texture;
}

TexturePtr TextureCache::find(const std::string& path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& key, TexturePtr texture) {
  // A null texture is ignored, and whatever is stored under the key stays.
  if (texture) textures_[key] = std::move(texture);
}

void TextureCache::remove(const std::string& key) {
  // Only the cache's share is dropped; a texture still held elsewhere lives on.
  textures_.erase(key);
}

void TextureCache::clear() {
  textures_.clear();
}

}  // namespace engine
