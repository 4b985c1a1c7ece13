#pragma once
// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding to whole groups of four).
#include <string>
#include <string_view>

namespace vexlo {

std::string base64Encode(std::string_view bytes);

// Decoding stops at the first "=" or at the first character outside the
// alphabet; a trailing group of two or three characters still yields its one
// or two bytes, a lone trailing character yields nothing.
std::string base64Decode(std::string_view text);

}  // namespace vexlo
