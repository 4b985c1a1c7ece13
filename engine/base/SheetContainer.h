#pragma once
// The sprite-sheet container: one RGBA picture, compressed and enciphered.
//
// Layout (all integers little-endian), 40-byte header then the payload:
//   0  char[4] magic "MVSC"
//   4  u16     version (1)
//   6  u16     header size (40)
//   8  u32     width in pixels
//  12  u32     height in pixels
//  16  u32     payload size in bytes (the enciphered zlib stream that follows)
//  20  u32     CRC-32 of the zlib stream before enciphering
//  24  u32[2]  nonce (low word first), stored in the clear
//  32  u8[8]   key check: "MVSCKEY1" enciphered with keystream block 0
//  40  payload: zlib stream of width*height*4 bytes (RGBA, top row first),
//      enciphered with keystream blocks 1, 2, ...
//
// Cipher: XTEA (32 cycles, 128-bit key) in counter mode. Keystream block n is
// XTEA(key, nonce + n) with the 64-bit counter split into (low, high) words;
// bytes are XORed with the block's two words written little-endian. The key
// check lets a wrong key be reported before anything is inflated; the CRC
// catches damage to the payload.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct SheetImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// Encodes an image; the output is the same bytes for the same image and key.
// An image whose pixel buffer does not match its size yields an empty vector.
std::vector<std::uint8_t> encodeSheetContainer(const SheetImage& image, const std::array<std::uint32_t, 4>& key);

// Decodes a container. Wrong key, truncated, damaged or foreign bytes give
// nullopt and, when error is given, a one-line reason.
std::optional<SheetImage> decodeSheetContainer(std::span<const std::uint8_t> bytes,
                                               const std::array<std::uint32_t, 4>& key, std::string* error);

// Largest width or height the decoder accepts (guards against absurd headers).
inline constexpr int kSheetMaxSide = 16384;

}  // namespace engine
