// The frame description (plist XML) from arbitrary bytes: every frame it
// registers is finite and lies inside the texture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace {
constexpr int kSide = 64;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const engine::TexturePtr texture =
      engine::Texture::fromPixels(kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, 255), "fuzz");
  engine::SpriteFrameCache cache;
  const int added = cache.addFramesFromXml(std::string_view(reinterpret_cast<const char*>(bytes), size),
                                           texture, "fuzz.plist");
  // A name given twice is registered once, the later frame replacing the first.
  fuzz::check(added == -1 ? cache.size() == 0 && !cache.lastError().empty()
                          : cache.size() <= std::size_t(added));
  for (const auto& name : cache.names()) {
    const engine::SpriteFramePtr f = cache.find(name);
    for (float v : {f->rect.origin.x, f->rect.origin.y, f->rect.size.width, f->rect.size.height, f->offset.x,
                    f->offset.y, f->originalSize.width, f->originalSize.height})
      fuzz::check(std::isfinite(v));
    const float w = f->rotated ? f->rect.size.height : f->rect.size.width;
    const float h = f->rotated ? f->rect.size.width : f->rect.size.height;
    fuzz::check(f->rect.origin.x >= 0 && f->rect.origin.y >= 0 && f->rect.origin.x + w <= kSide &&
                f->rect.origin.y + h <= kSide && w > 0 && h > 0);
  }
  return 0;
}
