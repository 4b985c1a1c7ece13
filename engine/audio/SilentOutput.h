#pragma once
// An output that plays nothing but keeps every source's state on its own
// clock, so voices end after their length divided by their pitch and music
// streams consume their pieces in time.
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SilentOutput final : public AudioOutput {
 public:
  std::string_view name() const override { return "silent"; }
  bool silent() const override { return true; }

  Handle createSound(const PcmBuffer& pcm) override;
  void destroySound(Handle sound) override;
  Handle startVoice(Handle sound, const VoiceParams& params) override;
  Handle createStream(int channels, int sampleRate) override;
  bool queuePiece(Handle stream, const std::int16_t* samples, std::size_t frames) override;
  int takeProcessedPieces(Handle stream) override;
  int queuedPieces(Handle stream) override;
  void play(Handle source) override;
  void pause(Handle source) override;
  void stop(Handle source) override;
  SourceState state(Handle source) override;
  void setGain(Handle source, float gain) override;
  void destroySource(Handle source) override;
  void advance(double seconds) override;

 private:
  struct Sound {
    double frames = 0;
    int sampleRate = 0;
  };
  struct Source {
    bool stream = false;
    bool loop = false;
    double pitch = 1;
    float gain = 1;
    int sampleRate = 0;
    SourceState state = SourceState::Stopped;
    double position = 0;  // frames into the sound, or into the front piece
    double length = 0;    // a voice's sound length in frames
    std::vector<double> pieces;  // a stream's queue, oldest first
    int processed = 0;
  };

  Source* find(Handle source);
  void add(Handle h, const Source& s);

  std::unordered_map<Handle, Sound> sounds_;
  std::unordered_map<Handle, Source> sources_;
  // Entries of sources destroyed, kept for the next ones: a voice started
  // and ended frame after frame does not go to the heap.
  std::vector<std::unordered_map<Handle, Source>::node_type> spare_;
  Handle next_ = 1;
};

}  // namespace engine
