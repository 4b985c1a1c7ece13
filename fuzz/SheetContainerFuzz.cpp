// The sprite-sheet container from arbitrary bytes, under the key of the seed
// corpus: a picture that decodes has the size its header claims and encodes
// back to the same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/SheetContainer.h"

namespace {
// The key fuzz/corpus/sheet_container was written with.
constexpr std::array<std::uint32_t, 4> kKey{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string error;
  const auto image = engine::decodeSheetContainer(std::span(bytes, size), kKey, &error);
  if (!image) {
    fuzz::check(!error.empty());
    return 0;
  }
  fuzz::check(image->width > 0 && image->height > 0 && image->width <= engine::kSheetMaxSide &&
              image->height <= engine::kSheetMaxSide);
  fuzz::check(image->rgba.size() == std::size_t(image->width) * std::size_t(image->height) * 4);
  const auto again = engine::decodeSheetContainer(engine::encodeSheetContainer(*image, kKey), kKey, nullptr);
  fuzz::check(again && again->rgba == image->rgba);
  return 0;
}
