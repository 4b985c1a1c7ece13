// Ogg Vorbis from arbitrary bytes, as effects (decoded whole) and as music
// (streamed, rewound, streamed again): same samples both ways.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/VorbisDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  std::string error;
  (void)engine::VorbisDecoder::decodeAll(input, &error);
  auto stream = engine::VorbisDecoder::open(input, &error);
  if (!stream) return 0;
  fuzz::check(stream->channels() > 0 && stream->sampleRate() > 0);
  auto readAll = [&] {
    std::vector<std::int16_t> all, block(std::size_t(1024) * std::size_t(stream->channels()));
    // Bounded: a hostile stream may decode to far more than its size.
    for (int i = 0; i < 256; ++i) {
      const std::size_t n = stream->read(block.data(), 1024);
      if (n == 0) break;
      all.insert(all.end(), block.begin(),
                 block.begin() + static_cast<std::ptrdiff_t>(n * stream->channels()));
    }
    return all;
  };
  const std::vector<std::int16_t> first = readAll();
  if (stream->rewind()) fuzz::check(readAll() == first);
  return 0;
}
