// XXTEA and Base64 against published reference vectors, plus round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/persistence/Base64.h"
#include "game/persistence/Xxtea.h"

namespace {

using vexlo::XxteaKey;

// Takes two digits at a time, so "ab04" gives the bytes 0xab and 0x04. The bound i + 1 < size()
// means an odd last digit is dropped and an empty string gives an empty vector.
std::vector<std::uint8_t> fromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Bytes to little-endian words, as the vectors are written.
std::vector<std::uint32_t> words(const std::string& hex) {
  // The byte count must be a multiple of four, because w gets bytes / 4 words and has no room for
  // a remainder.
  const auto bytes = fromHex(hex);
  std::vector<std::uint32_t> w(bytes.size() / 4, 0);
  // Byte i goes to bits 8 * (i % 4) of its word, so "01020408" becomes 0x08040201. Widening to 32
  // unsigned bits first keeps a top byte of 0x80 or more out of a signed int's sign bit.
  for (std::size_t i = 0; i < bytes.size(); ++i) w[i / 4] |= std::uint32_t{bytes[i]} << (8 * (i % 4));
  return w;
}

XxteaKey key(const std::string& hex) {
  // Four words are read without a check, so the text must hold at least 32 hex digits.
  const auto w = words(hex);
  return {w[0], w[1], w[2], w[3]};
}

// One case in hex: a 16-byte key, and a plain and a cipher text of equal length in whole words.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The first four are the published XXTEA test vectors (bytes, little-endian
// words). The longer ones, for 3 and 5 words (23 and 16 rounds), come from an
// independent transcription of the reference code.
const Vector kVectors[] = {
    {"00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57"},
    {"0102040810204080fffefcf8f0e0c080", "0000000000000000", "d1e78be2c746728a"},
    {"9e3779b99b9773e9b979379e6b695156", "ffffffffffffffff", "67ed0ea8e8973fc5"},
    {"0102040810204080fffefcf8f0e0c080", "fffefcf8f0e0c080", "8c3707c01c7fccc4"},
    {"0102040810204080fffefcf8f0e0c080", "000102030405060708090a0b", "20917ccab64e88e2f5133e94"},
    {"0102040810204080fffefcf8f0e0c080", "000102030405060708090a0b0c0d0e0f10111213",
     "11f544fdcb13bd32ea64922f1d97a0a6d344d2c9"},
};

TEST(Xxtea, MatchesReferenceVectorsBothWays) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.plain);
    auto block = words(v.plain);
    vexlo::xxteaEncipher(block, key(v.key));
    EXPECT_EQ(block, words(v.cipher));
    // Deciphers the block that was just enciphered, not v.cipher, so this half still tests that
    // the two calls undo each other when the comparison above has failed.
    vexlo::xxteaDecipher(block, key(v.key));
    EXPECT_EQ(block, words(v.plain));
  }
}

// XXTEA mixes each word with its neighbours and needs at least two. The stored form depends on
// this: a text of up to four bytes fills one word and is stored readable.
TEST(Xxtea, SingleWordAndEmptyBlocksAreLeftAlone) {
  const XxteaKey k = key("0102040810204080fffefcf8f0e0c080");
  std::vector<std::uint32_t> one{0x12345678u};
  vexlo::xxteaEncipher(one, k);
  EXPECT_EQ(one[0], 0x12345678u);
  vexlo::xxteaDecipher(one, k);
  EXPECT_EQ(one[0], 0x12345678u);
  std::vector<std::uint32_t> none;
  vexlo::xxteaEncipher(none, k);
  vexlo::xxteaDecipher(none, k);
  EXPECT_TRUE(none.empty());
}

TEST(Xxtea, RoundTripsEveryLengthAndChangesEveryBlock) {
  // The fixed seed gives the same key and blocks on every run, so a length reported as failing can
  // be reproduced.
  std::mt19937 rng(7);
  const XxteaKey k{std::uint32_t(rng()), std::uint32_t(rng()), std::uint32_t(rng()), std::uint32_t(rng())};
  for (std::size_t n = 2; n <= 64; ++n) {
    std::vector<std::uint32_t> plain(n);
    for (auto& w : plain) w = static_cast<std::uint32_t>(rng());
    auto block = plain;
    vexlo::xxteaEncipher(block, k);
    EXPECT_NE(block, plain) << n;
    vexlo::xxteaDecipher(block, k);
    EXPECT_EQ(block, plain) << n;
  }
}

TEST(Xxtea, WrongKeyDoesNotDecipher) {
  std::vector<std::uint32_t> plain{1, 2, 3};
  auto block = plain;
  // The two keys differ in one bit of the last word (4 against 5). Neither call reports a mismatch
  // here, so the test looks for it in the words themselves.
  vexlo::xxteaEncipher(block, XxteaKey{1, 2, 3, 4});
  vexlo::xxteaDecipher(block, XxteaKey{1, 2, 3, 5});
  EXPECT_NE(block, plain);
}

// RFC 4648, section 10.
TEST(Base64, MatchesRfc4648Vectors) {
  // The lengths 0 to 6 pass twice through each remainder modulo 3, which decides between no "=",
  // one and two.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(vexlo::base64Encode(plain), encoded);
    EXPECT_EQ(vexlo::base64Decode(encoded), plain);
  }
}

TEST(Base64, UsesThePlusAndSlashAlphabet) {
  // The bits of fb ff bf split into the six-bit groups 62, 63, 62, 63, which are the two last
  // letters of the alphabet in turn.
  EXPECT_EQ(vexlo::base64Encode(std::string("\xfb\xff\xbf", 3)), "+/+/");
  EXPECT_EQ(vexlo::base64Decode("+/+/"), std::string("\xfb\xff\xbf", 3));
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacter) {
  // Each character carries six bits and only whole bytes come out: "Zg" has 12 bits and gives one
  // byte, "Zm9" has 18 and gives two, "Z" has 6 and gives none.
  const std::pair<const char*, std::string> cases[] = {
      {"Zm9v=Zm9v", "foo"},             // stops at the first "="
      {"Zm9v!Zm9v", "foo"},             // stops at a character outside the alphabet
      {"Zm9v Zm9v", "foo"},             // whitespace is outside it too
      {"Zm9-vYmFy", "fo"},              // URL-safe "-" is foreign: the group "Zm9" gives two bytes
      {"Zm8", "fo"},                    // missing padding still yields the bytes
      {"Zg", "f"},          {"Z", ""},  // a lone character yields nothing
      {"=Zm9v", ""},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(vexlo::base64Decode(text), plain) << text;
}

TEST(Base64, RoundTripsArbitraryBytes) {
  std::mt19937 rng(3);
  for (int len = 0; len < 100; ++len) {
    std::string bytes(static_cast<std::size_t>(len), '\0');
    // Zero bytes occur here as well, so both calls must go by the string's length and not stop at
    // a terminator.
    for (auto& c : bytes) c = static_cast<char>(rng() & 0xFF);
    const std::string encoded = vexlo::base64Encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(vexlo::base64Decode(encoded), bytes);
  }
}

}  // namespace
