// Pictures of the pack (colour tables, particle textures) from arbitrary
// bytes: only PNG within the size limit decodes, to exactly its pixels.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The sheet container has a target of its own; this one is the PNG path.
  if (size >= 4 && bytes[0] == 'M' && bytes[1] == 'V' && bytes[2] == 'S' && bytes[3] == 'C') return 0;
  std::string error;
  const auto texture = engine::TextureCache::shared().decode(std::span(bytes, size), "fuzz.png", &error);
  if (!texture) {
    fuzz::check(!error.empty() || size == 0);
    return 0;
  }
  const engine::TexturePtr& t = *texture;
  fuzz::check(t->width() > 0 && t->height() > 0);
  fuzz::check(std::uint32_t(t->width()) <= engine::TextureCache::kMaxPictureSide &&
              std::uint32_t(t->height()) <= engine::TextureCache::kMaxPictureSide);
  fuzz::check(t->pixels().size() == std::size_t(t->width()) * std::size_t(t->height()) * 4);
  return 0;
}
