/*
 * Packs an RGBA picture into a compressed, enciphered container and unpacks it again. Encoding
 * compresses first, takes the checksum, derives the nonce, writes the header and enciphers last.
 * Decoding runs the other way and puts the cheap checks first: header fields, then lengths, then
 * the key, then the checksum, with inflating at the end. Both directions share one keystream
 * function, and must agree that block 0 belongs to the key check and the payload starts at block
 * 1.
 */
#include "engine/base/SheetContainer.h"

#include <zlib.h>

#include <cstring>

namespace engine {
namespace {

constexpr char kMagic[4] = {'M', 'V', 'S', 'C'};
constexpr char kKeyCheck[8] = {'M', 'V', 'S', 'C', 'K', 'E', 'Y', '1'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 40;

// Integers are stored and read byte by byte, so the format does not depend on the byte order of
// the machine.
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// XTEA block encipherment, 32 cycles.
void xtea(std::uint32_t v[2], const std::array<std::uint32_t, 4>& k) {
  // Only the enciphering direction exists, because counter mode runs the cipher forwards for
  // decoding too.
  std::uint32_t v0 = v[0], v1 = v[1], sum = 0;
  constexpr std::uint32_t delta = 0x9E3779B9u;
  for (int i = 0; i < 32; ++i) {
    v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
    sum += delta;
    v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
  }
  v[0] = v0;
  v[1] = v1;
}

// XORs data with keystream blocks first, first+1, ...
void applyKeystream(std::uint8_t* data, std::size_t size, std::uint64_t nonce, std::uint64_t first,
                    const std::array<std::uint32_t, 4>& key) {
  // XOR undoes itself, so the same call with the same nonce, first block and key both enciphers
  // and deciphers. The sum may wrap around 64 bits, which does no harm as both sides wrap alike.
  std::uint64_t counter = nonce + first;
  for (std::size_t off = 0; off < size; off += 8, ++counter) {
    std::uint32_t block[2] = {static_cast<std::uint32_t>(counter), static_cast<std::uint32_t>(counter >> 32)};
    xtea(block, key);
    std::uint8_t stream[8];
    put32(stream, block[0]);
    put32(stream + 4, block[1]);
    // The last block may be used in part: 20 bytes take 8, 8 and then 4 bytes of keystream.
    const std::size_t n = size - off < 8 ? size - off : 8;
    for (std::size_t i = 0; i < n; ++i) data[off + i] ^= stream[i];
  }
}

// The decoder ignores the returned false and returns nullopt itself; the call serves to set the
// reason when one is wanted.
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::vector<std::uint8_t> encodeSheetContainer(const SheetImage& image, const std::array<std::uint32_t, 4>& key) {
  // Limiting the sides first keeps the byte count small: at most 16384 * 16384 * 4 = 2^30.
  if (image.width <= 0 || image.height <= 0 || image.width > kSheetMaxSide || image.height > kSheetMaxSide) return {};
  const std::size_t raw = std::size_t(image.width) * std::size_t(image.height) * 4;
  if (image.rgba.size() != raw) return {};

  // Starts as the worst-case compressed size, so the buffer is large enough, and compress2 then
  // overwrites it with the real length, to which the buffer is cut.
  uLongf bound = compressBound(static_cast<uLong>(raw));
  std::vector<std::uint8_t> out(kHeaderSize + bound);
  if (compress2(out.data() + kHeaderSize, &bound, image.rgba.data(), static_cast<uLong>(raw), Z_BEST_COMPRESSION) !=
      Z_OK)
    return {};
  out.resize(kHeaderSize + bound);
  const auto payloadSize = static_cast<std::uint32_t>(bound);
  // Must be taken before the payload is enciphered in place below, since the decoder compares it
  // with the deciphered bytes.
  const auto crc = static_cast<std::uint32_t>(crc32(0L, out.data() + kHeaderSize, payloadSize));
  // The nonce is derived from the content so the output is reproducible.
  const std::uint64_t nonce = (std::uint64_t(crc) << 32) ^ (std::uint64_t(image.width) << 16) ^
                              std::uint64_t(image.height) ^ (std::uint64_t(payloadSize) << 8);

  std::uint8_t* h = out.data();
  std::memcpy(h, kMagic, 4);
  put16(h + 4, kVersion);
  put16(h + 6, static_cast<std::uint16_t>(kHeaderSize));
  put32(h + 8, static_cast<std::uint32_t>(image.width));
  put32(h + 12, static_cast<std::uint32_t>(image.height));
  put32(h + 16, payloadSize);
  put32(h + 20, crc);
  put32(h + 24, static_cast<std::uint32_t>(nonce));
  put32(h + 28, static_cast<std::uint32_t>(nonce >> 32));
  std::memcpy(h + 32, kKeyCheck, 8);
  applyKeystream(h + 32, 8, nonce, 0, key);
  applyKeystream(out.data() + kHeaderSize, payloadSize, nonce, 1, key);
  return out;
}

std::optional<SheetImage> decodeSheetContainer(std::span<const std::uint8_t> bytes,
                                               const std::array<std::uint32_t, 4>& key, std::string* error) {
  // The length test comes first so that memcmp stays inside the input. Bytes that begin with the
  // magic but end within the header are reported as truncated, not as foreign.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    fail(error, bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0
                    ? "sheet container truncated: header incomplete"
                    : "not a sheet container (bad magic)");
    return std::nullopt;
  }
  const std::uint8_t* h = bytes.data();
  if (get16(h + 4) != kVersion || get16(h + 6) != kHeaderSize) {
    fail(error, "sheet container of an unsupported version");
    return std::nullopt;
  }
  const std::uint32_t width = get32(h + 8), height = get32(h + 12);
  const std::uint32_t payloadSize = get32(h + 16), crc = get32(h + 20);
  const std::uint64_t nonce = std::uint64_t(get32(h + 24)) | (std::uint64_t(get32(h + 28)) << 32);
  if (width == 0 || height == 0 || width > std::uint32_t(kSheetMaxSide) || height > std::uint32_t(kSheetMaxSide)) {
    fail(error, "sheet container with an invalid picture size");
    return std::nullopt;
  }
  // zlib never compresses better than about 1032 : 1, so a size far beyond that is a damaged
  // header; refusing it here avoids allocating for pixels that cannot be there.
  if (std::uint64_t(width) * height * 4 > std::uint64_t(payloadSize) * 1040 + 1024) {
    // For example, a 100-byte payload allows 100 * 1040 + 1024 = 105024 bytes of pixels: 162 x 162
    // (104976) passes, 163 x 163 (106276) is refused.
    fail(error, "sheet container damaged: picture size does not match its payload");
    return std::nullopt;
  }
  // The input is known to hold a full header by now, so the subtraction cannot wrap.
  if (bytes.size() - kHeaderSize < payloadSize) {
    fail(error, "sheet container truncated: payload shorter than its header says");
    return std::nullopt;
  }
  if (bytes.size() - kHeaderSize > payloadSize) {
    fail(error, "sheet container has trailing bytes after its payload");
    return std::nullopt;
  }
  // Deciphers a copy, as the input is read-only. A wrong key is found here after a single cipher
  // block, before the payload is copied.
  std::uint8_t check[8];
  std::memcpy(check, h + 32, 8);
  applyKeystream(check, 8, nonce, 0, key);
  if (std::memcmp(check, kKeyCheck, 8) != 0) {
    fail(error, "sheet container key check failed (wrong key)");
    return std::nullopt;
  }
  // The two length checks above make everything after the header exactly the payload.
  std::vector<std::uint8_t> payload(bytes.begin() + kHeaderSize, bytes.end());
  applyKeystream(payload.data(), payload.size(), nonce, 1, key);
  if (static_cast<std::uint32_t>(crc32(0L, payload.data(), static_cast<uInt>(payload.size()))) != crc) {
    fail(error, "sheet container damaged: payload checksum mismatch");
    return std::nullopt;
  }
  SheetImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const std::size_t raw = std::size_t(width) * height * 4;
  image.rgba.resize(raw);
  // Goes in as the room available and comes back as the bytes written. A stream that holds too few
  // pixels still returns Z_OK, so the length is compared as well.
  uLongf rawLen = static_cast<uLongf>(raw);
  const int rc = uncompress(image.rgba.data(), &rawLen, payload.data(), static_cast<uLong>(payload.size()));
  if (rc != Z_OK || rawLen != raw) {
    fail(error, "sheet container damaged: pixels do not inflate to the stated size");
    return std::nullopt;
  }
  // Success wipes any reason left in the caller's string from an earlier call.
  if (error) error->clear();
  return image;
}

}  // namespace engine
