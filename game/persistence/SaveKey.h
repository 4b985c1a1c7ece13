#pragma once
// The key of the enciphered stored entries. Its compiled-in default is
// morvalen::settings::kDefaultSaveKey; the environment variable
// MORVALEN_SAVE_KEY (16 characters) overrides it. A store written under one
// key reads as empty entries under another.
#include <optional>
#include <string_view>

#include "game/persistence/Xxtea.h"

namespace vexlo {

// Sixteen bytes as four little-endian words; nullopt for any other length.
std::optional<XxteaKey> saveKeyFromText(std::string_view text);

// The key in force: $MORVALEN_SAVE_KEY when it is a valid key, else the
// default (an invalid override is refused with an error line, never logged).
XxteaKey configuredSaveKey();

}  // namespace vexlo
