#pragma once
// Who submits: a display name the player chose and a random token the board
// hands out with the first submission. The board keeps the token's SHA-256
// only, so its database never holds a token that could be used.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace board {

constexpr std::size_t kMaxNameCharacters = 24;

// nullopt when the name may be shown; else why not. Names are UTF-8, 1 to
// kMaxNameCharacters characters, without control characters, and neither
// start nor end with a space.
std::optional<std::string> nameProblem(std::string_view name);

// 32 bytes from the system's CSPRNG as 64 hexadecimal digits; empty when the
// generator fails (the caller then refuses the request).
std::string newToken();
// The token's SHA-256 as 64 hexadecimal digits.
std::string tokenHash(std::string_view token);
// 64 lower-case hex digits, the form newToken() hands out.
bool wellFormedToken(std::string_view token);
// The SHA-256 of any bytes, as hex (recordings are told apart by it).
std::string sha256Hex(std::string_view bytes);

}  // namespace board
