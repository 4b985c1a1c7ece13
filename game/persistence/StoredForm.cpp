/*
 * Converts a value to its stored text and back by passing it through bytes, words, cipher and
 * Base64, with the reading path undoing the writing steps in reverse order. The length is not
 * stored, so the zero padding alone marks where the value ends.
 */
#include "game/persistence/StoredForm.h"

#include <cstdint>
#include <vector>

#include "game/persistence/Base64.h"

namespace vexlo {
namespace {

std::vector<std::uint32_t> toWords(std::string_view bytes) {
  // Rounds up to whole words: 5 bytes take 2 words, and an empty value takes none.
  std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0u);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    words[i / 4] |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  return words;
}

std::string toBytes(const std::vector<std::uint32_t>& words) {
  std::string bytes(words.size() * 4, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
  return bytes;
}

}  // namespace

std::string toStoredForm(std::string_view plain, const XxteaKey& key) {
  std::vector<std::uint32_t> words = toWords(plain);
  xxteaEncipher(words, key);
  return base64Encode(toBytes(words));
}

std::string fromStoredForm(std::string_view stored, const XxteaKey& key) {
  std::vector<std::uint32_t> words = toWords(base64Decode(stored));
  xxteaDecipher(words, key);
  std::string bytes = toBytes(words);
  // Cuts the padding off: a 5-byte value comes back as 8 bytes and is cut to 5. A length that is a
  // multiple of 4 has no padding, and then no zero is found.
  const std::size_t end = bytes.find('\0');
  if (end != std::string::npos) bytes.resize(end);
  return bytes;
}

}  // namespace vexlo
