#pragma once
// The stored form of a player entry: the value's bytes padded with zero bytes
// to whole little-endian 32-bit words, enciphered with XXTEA, written back out
// little-endian and Base64-encoded.
#include <string>
#include <string_view>

#include "game/persistence/Xxtea.h"

namespace vexlo {

std::string toStoredForm(std::string_view plain, const XxteaKey& key);

// The reverse; the plain value ends at the first zero byte. Never fails:
// damaged or foreign text deciphers to some (usually garbage) string.
std::string fromStoredForm(std::string_view stored, const XxteaKey& key);

}  // namespace vexlo
