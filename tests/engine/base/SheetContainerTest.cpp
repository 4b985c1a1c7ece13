/*
 * Checks the sheet container, which packs an RGBA image into a header and a compressed, enciphered
 * payload. Generated images go through encode and decode with the build's key and must come back
 * unchanged. Other tests alter the key, the length or single header bytes, and expect decode to
 * return nothing; most of them also check the error text, so that each fault is told apart.
 * Encoding has no error text: it returns empty bytes for an image it refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/SheetContainer.h"
#include "morvalen/BuildSettings.h"

#include <zlib.h>

namespace {

const std::array<std::uint32_t, 4> kKey = {morvalen::settings::kTextureKey[0], morvalen::settings::kTextureKey[1],
                                           morvalen::settings::kTextureKey[2], morvalen::settings::kTextureKey[3]};

engine::SheetImage pattern(int w, int h) {
  engine::SheetImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(std::size_t(w) * h * 4);
  // A fixed seed gives the same image in each run, so a failure can be repeated.
  std::uint32_t x = 12345;
  for (auto& b : img.rgba) {  // half noise, half runs: exercises both zlib paths
    x = x * 1103515245u + 12345u;
    // One bit of the generator chooses between a noise byte and the constant 7.
    b = (x >> 16) & 1 ? static_cast<std::uint8_t>(x >> 24) : 7;
  }
  return img;
}

}  // namespace

TEST(SheetContainer, RoundTripKeepsEveryPixel) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 64}, {257, 31}}) {
    const auto img = pattern(w, h);
    const auto bytes = engine::encodeSheetContainer(img, kKey);
    ASSERT_FALSE(bytes.empty());
    // Starts non-empty to show that a successful decode clears old text.
    std::string error = "stale";
    const auto back = engine::decodeSheetContainer(bytes, kKey, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba);
  }
}

TEST(SheetContainer, SameInputSameBytesAndPixelsAreNotInTheClear) {
  engine::SheetImage img;
  img.width = 16;
  img.height = 16;
  img.rgba.assign(16 * 16 * 4, 0);
  const auto a = engine::encodeSheetContainer(img, kKey);
  EXPECT_EQ(a, engine::encodeSheetContainer(img, kKey));
  // A plain zlib stream starts 0x78; enciphered it must not, nor match another key's output.
  auto otherKey = kKey;
  // A single changed bit is enough to call for different output.
  otherKey[3] ^= 1;
  EXPECT_NE(a, engine::encodeSheetContainer(img, otherKey));
  // The header takes the first 40 bytes; the payload follows.
  const std::vector<std::uint8_t> payload(a.begin() + 40, a.end());
  // Room for the whole 1024-byte image, so inflating cannot fail for want of space.
  uLongf len = 16 * 16 * 4;
  std::vector<std::uint8_t> out(len);
  EXPECT_NE(uncompress(out.data(), &len, payload.data(), payload.size()), Z_OK);
}

TEST(SheetContainer, WrongKeyIsReportedBeforeInflating) {
  const auto bytes = engine::encodeSheetContainer(pattern(8, 8), kKey);
  for (int word = 0; word < 4; ++word) {
    auto key = kKey;
    // Changes one bit in each of the four words in turn, so a key check that skipped a word would
    // be noticed.
    key[word] ^= 0x80000000u;
    std::string error;
    EXPECT_FALSE(engine::decodeSheetContainer(bytes, key, &error).has_value());
    EXPECT_NE(error.find("wrong key"), std::string::npos) << error;
  }
}

TEST(SheetContainer, TruncatedOrDamagedBytesFailCleanly) {
  const auto bytes = engine::encodeSheetContainer(pattern(40, 40), kKey);
  // Covers nothing at all, a header one byte short (39), a header without payload (40), one
  // payload byte (41), half the file, and all but the last byte.
  for (std::size_t keep : {std::size_t(0), std::size_t(3), std::size_t(39), std::size_t(40), std::size_t(41),
                           bytes.size() / 2, bytes.size() - 1}) {
    std::string error;
    std::span<const std::uint8_t> cut(bytes.data(), keep);
    EXPECT_FALSE(engine::decodeSheetContainer(cut, kKey, &error).has_value()) << keep;
    EXPECT_FALSE(error.empty()) << keep;
  }
  auto flipped = bytes;
  // The middle lies in the payload. The key is right, so the error must speak of damage and not of
  // a wrong key.
  flipped[flipped.size() / 2] ^= 0x10;
  std::string error;
  EXPECT_FALSE(engine::decodeSheetContainer(flipped, kKey, &error).has_value());
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  auto longer = bytes;
  // One extra byte at the end is refused too: the length has to match exactly.
  longer.push_back(0);
  EXPECT_FALSE(engine::decodeSheetContainer(longer, kKey, &error).has_value());
}

TEST(SheetContainer, ForeignFilesAndAbsurdHeadersAreRejected) {
  // Longer than the 40-byte header, so it is turned down for its first bytes and not for being
  // short.
  const std::string png = "\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000";
  std::string error;
  EXPECT_FALSE(engine::decodeSheetContainer(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()),
                                            kKey, &error));
  EXPECT_NE(error.find("not a sheet container"), std::string::npos) << error;

  auto bytes = engine::encodeSheetContainer(pattern(4, 4), kKey);
  auto huge = bytes;
  huge[8] = huge[9] = huge[10] = huge[11] = 0xff;  // width 4 billion
  EXPECT_FALSE(engine::decodeSheetContainer(huge, kKey, &error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  auto lying = bytes;
  // Five rows would need 4 x 5 x 4 = 80 bytes, but the payload inflates to 64.
  lying[12] = 5;  // height 5 while the pixels are for 4: key check passes, inflation does not match
  EXPECT_FALSE(engine::decodeSheetContainer(lying, kKey, &error));
  auto oversized = bytes;
  oversized[8] = oversized[12] = 0x00;  // 16384 x 16384: a gigabyte of pixels from a few hundred bytes
  // Sizes are stored low byte first, so 0x40 in the second byte gives 0x4000 = 16384, and 16384 x
  // 16384 x 4 bytes is 1 GiB.
  oversized[9] = oversized[13] = 0x40;
  EXPECT_FALSE(engine::decodeSheetContainer(oversized, kKey, &error));
  EXPECT_NE(error.find("does not match its payload"), std::string::npos) << error;  // refused before allocating
  auto version = bytes;
  version[4] = 9;
  EXPECT_FALSE(engine::decodeSheetContainer(version, kKey, &error));
  EXPECT_NE(error.find("version"), std::string::npos) << error;
}

TEST(SheetContainer, EncodeRefusesInconsistentImages) {
  engine::SheetImage img;
  img.width = 4;
  img.height = 4;
  // A 4 x 4 image needs 64 bytes.
  img.rgba.resize(10);
  EXPECT_TRUE(engine::encodeSheetContainer(img, kKey).empty());
  // No pixels do match a width of 0, so this image must be refused for the size itself.
  img.width = 0;
  img.rgba.clear();
  EXPECT_TRUE(engine::encodeSheetContainer(img, kKey).empty());
}
