#pragma once
// What the audio engine plays through: uploaded sounds, sources playing them,
// and streaming sources fed piece by piece. One implementation talks to
// OpenAL; the silent one keeps the same states on a clock, for machines with
// no audio device.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/PcmBuffer.h"

namespace engine {

struct VoiceParams {
  bool loop = false;
  float pitch = 1.0f;  // playback rate; 2 = an octave up and twice as fast
  float pan = 0.0f;    // -1 left .. 1 right
  float gain = 1.0f;   // 0 .. 1
};

enum class SourceState { Playing, Paused, Stopped };

class AudioOutput {
 public:
  using Handle = std::uint32_t;  // 0 = none

  virtual ~AudioOutput() = default;
  virtual std::string_view name() const = 0;
  virtual bool silent() const = 0;

  virtual Handle createSound(const PcmBuffer& pcm) = 0;
  virtual void destroySound(Handle sound) = 0;
  // A new source playing `sound` at once.
  virtual Handle startVoice(Handle sound, const VoiceParams& params) = 0;

  // A new, idle source for pieces queued one after the other.
  virtual Handle createStream(int channels, int sampleRate) = 0;
  virtual bool queuePiece(Handle stream, const std::int16_t* samples, std::size_t frames) = 0;
  // Pieces played to the end since the last call; they leave the queue.
  virtual int takeProcessedPieces(Handle stream) = 0;
  virtual int queuedPieces(Handle stream) = 0;

  // Any source. A stream that ran out of pieces is Stopped; stop() also
  // drops its queue.
  virtual void play(Handle source) = 0;
  virtual void pause(Handle source) = 0;
  virtual void stop(Handle source) = 0;
  virtual SourceState state(Handle source) = 0;
  virtual void setGain(Handle source, float gain) = 0;
  virtual void destroySource(Handle source) = 0;

  // Time passing, for outputs that keep their own clock.
  virtual void advance(double seconds) = 0;
};

}  // namespace engine
