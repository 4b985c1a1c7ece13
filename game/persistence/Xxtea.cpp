/*
 * Enciphers and deciphers a block in place, changing each word by a mix of its two neighbours, the
 * key and a running sum. Deciphering takes the same steps backwards, so both functions must keep
 * the same mix, round count and sum.
 */
#include "game/persistence/Xxtea.h"

namespace vexlo {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

inline std::uint32_t mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e,
                         const XxteaKey& key) {
  // The key word depends on position and round: p = 5 with e = 2 picks key[1 ^ 2], which is
  // key[3].
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

}  // namespace

void xxteaEncipher(std::span<std::uint32_t> v, const XxteaKey& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  // Short blocks get more rounds: 2 words take 6 + 26 = 32, while 53 or more take 6.
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  std::uint32_t sum = 0;
  std::uint32_t z = v[n - 1];
  do {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n - 1; ++p) {
      const std::uint32_t y = v[p + 1];
      z = v[p] += mix(y, z, sum, p, e, key);
    }
    // The block is a ring: p is now n - 1, and the last word's right neighbour is v[0], already
    // changed in this round.
    const std::uint32_t y = v[0];
    z = v[n - 1] += mix(y, z, sum, p, e, key);
  } while (--rounds != 0);
}

void xxteaDecipher(std::span<std::uint32_t> v, const XxteaKey& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  // Starts from the sum enciphering ended with; both wrap modulo 2^32, so they agree.
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0];
  do {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n - 1;
    for (; p > 0; --p) {
      // The left neighbour is still enciphered and y is already restored, just the pair that
      // enciphering mixed into this word.
      const std::uint32_t z = v[p - 1];
      y = v[p] -= mix(y, z, sum, p, e, key);
    }
    const std::uint32_t z = v[n - 1];
    y = v[0] -= mix(y, z, sum, p, e, key);
    sum -= kDelta;
  } while (--rounds != 0);
}

}  // namespace vexlo
