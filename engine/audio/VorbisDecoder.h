#pragma once
// Ogg Vorbis decoding from a file held in memory (libvorbisfile).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/PcmBuffer.h"

namespace engine {

class VorbisDecoder {
 public:
  // Null, with the reason in `error`, when the bytes are not Ogg Vorbis.
  static std::unique_ptr<VorbisDecoder> open(std::string bytes, std::string* error);
  // The whole sound at once (effects are decoded once and cached).
  static std::optional<PcmBuffer> decodeAll(std::string bytes, std::string* error);

  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }

  // Fills up to `frames` frames of interleaved samples; fewer only at the end
  // of the stream (0 = end) or on a decoding error (which ends it too).
  std::size_t read(std::int16_t* out, std::size_t frames);
  bool rewind();

 private:
  struct Source;
  VorbisDecoder();

  std::unique_ptr<Source> source_;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace engine
