#pragma once
// XXTEA, the corrected block TEA of Wheeler and Needham (delta 0x9E3779B9,
// 6 + 52/n rounds), on a block of n 32-bit words in place.
//
// As in the reference algorithm, a block of one word is left unchanged and an
// empty block does nothing: stored values of four bytes or fewer stay plain.
#include <array>
#include <cstdint>
#include <span>

namespace vexlo {

using XxteaKey = std::array<std::uint32_t, 4>;

void xxteaEncipher(std::span<std::uint32_t> words, const XxteaKey& key);
void xxteaDecipher(std::span<std::uint32_t> words, const XxteaKey& key);

}  // namespace vexlo
