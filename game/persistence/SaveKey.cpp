/*
 * Turns sixteen characters into the four-word cipher key, preferring the environment's text and
 * falling back to the build setting.
 */
#include "game/persistence/SaveKey.h"

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "morvalen/BuildSettings.h"

namespace vexlo {

std::optional<XxteaKey> saveKeyFromText(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  XxteaKey key{};
  // Byte 6 goes to word 1, bits 16 to 23. The unsigned char cast keeps a byte above 127 from
  // sign-extending over its neighbours.
  for (std::size_t i = 0; i < 16; ++i)
    key[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
  return key;
}

XxteaKey configuredSaveKey() {
  if (const char* text = std::getenv("MORVALEN_SAVE_KEY"); text != nullptr && *text != '\0') {
    if (auto key = saveKeyFromText(text)) return *key;
    engine::logError("persistence", "MORVALEN_SAVE_KEY must be 16 characters; using the built-in key");
  }
  // The result is dereferenced unchecked, so kDefaultSaveKey must be exactly 16 characters long.
  return *saveKeyFromText(morvalen::settings::kDefaultSaveKey);
}

}  // namespace vexlo
