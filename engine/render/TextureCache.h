#pragma once
// Loads pictures once per path: PNG (and whatever else SDL2_image reads) and
// our enciphered sprite-sheet container. The container's key arrives as four
// 32-bit parts, in any order, before the first load that needs it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& shared();

  // Part `index` (0..3) of the container key.
  void setKeyPart(int index, std::uint32_t value);
  bool hasKey() const;
  void clearKey();

  // The texture for `path` (relative names are under the asset pack), loaded
  // on the first call and reused after. Null, with a log line, when the file
  // is missing, unreadable, foreign, truncated or needs a key it lacks.
  TexturePtr load(const std::string& path);
  // Why the last load() gave null: the file and what is wrong with it.
  const std::string& lastError() const { return lastError_; }
  // Only what is cached; null otherwise.
  TexturePtr find(const std::string& path) const;
  // Registers a texture made elsewhere under `key`.
  void add(const std::string& key, TexturePtr texture);
  void remove(const std::string& key);
  void clear();

  // Decodes picture bytes (PNG or the sheet container, nothing else) without
  // caching; `error` gets the reason on failure. A PNG whose header claims
  // more than kMaxPictureSide pixels a side is refused before decoding.
  static constexpr std::uint32_t kMaxPictureSide = 4096;
  std::optional<TexturePtr> decode(std::span<const std::uint8_t> bytes, const std::string& name,
                                   std::string* error) const;

 private:
  std::map<std::string, TexturePtr> textures_;
  std::string lastError_;
  std::array<std::uint32_t, 4> key_{};
  std::array<bool, 4> keySet_{};
};

}  // namespace engine
