/*
 * Checks display names and makes, checks and hashes the tokens that stand for players.
 * nameProblem() walks the name one code point at a time through decodeOne() and stops at the first
 * fault. Tokens are handled as hex text throughout, and both newToken() and sha256Hex() report
 * failure as an empty string, which callers must test for.
 */
#include "server/Identity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace board {
namespace {

std::string hex(const unsigned char* bytes, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Decodes one UTF-8 sequence at text[i]; -1 when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
long decodeOne(std::string_view text, std::size_t& i) {
  // i moves on only when a sequence is valid. The bytes c3 a9 give 3, then 3 * 64 + 0x29 = 0xe9,
  // which is 'é'.
  const auto b0 = static_cast<unsigned char>(text[i]);
  int len = 0;
  long cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xe0) == 0xc0) {
    len = 2;
    cp = b0 & 0x1f;
  } else if ((b0 & 0xf0) == 0xe0) {
    len = 3;
    cp = b0 & 0x0f;
  } else if ((b0 & 0xf8) == 0xf0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return -1;
  }
  if (i + len > text.size()) return -1;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xc0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3f);
  }
  // The smallest value that needs each length, indexed by length: c0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  static const long minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
  i += len;
  return cp;
}

bool controlOrInvisible(long cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) ||  // C0, DEL, C1
         (cp >= 0x200b && cp <= 0x200f) ||           // zero-width and direction marks
         (cp >= 0x202a && cp <= 0x202e) ||           // direction embeddings and overrides
         (cp >= 0x2066 && cp <= 0x2069) ||           // direction isolates
         cp == 0x2028 || cp == 0x2029 || cp == 0xfeff;
}

}  // namespace

std::optional<std::string> nameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  // Counts code points and not bytes, so 24 characters may take up to 96 bytes.
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size();) {
    const long cp = decodeOne(name, i);
    if (cp < 0) return "the name is not valid UTF-8";
    if (controlOrInvisible(cp)) return "the name holds a control character";
    if (++count > kMaxNameCharacters)
      return "the name is longer than " + std::to_string(kMaxNameCharacters) + " characters";
  }
  if (name.front() == ' ' || name.back() == ' ') return "the name starts or ends with a space";
  return std::nullopt;
}

std::string newToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return hex(bytes, sizeof bytes);
}

std::string sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  return hex(digest, length);
}

// Hashes the 64 digits as text, not the 32 bytes they stand for; hashing the bytes would match no
// stored hash.
std::string tokenHash(std::string_view token) { return sha256Hex(token); }

// Upper-case digits are refused, since the same token in upper case would hash differently.
bool wellFormedToken(std::string_view token) {
  if (token.size() != 64) return false;
  for (const char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace board
