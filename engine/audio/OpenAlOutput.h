#pragma once
// Output through OpenAL Soft: a real device, or the loopback device that
// renders into memory on request (tests, offline rendering).
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class OpenAlOutput final : public AudioOutput {
 public:
  // The named device (empty: the default one). Null, with the reason in
  // `error`, when no device or context can be had.
  static std::unique_ptr<OpenAlOutput> openDevice(const std::string& deviceName, std::string* error);
  // Loopback at `sampleRate`, stereo, 16-bit; needs ALC_SOFT_loopback.
  static std::unique_ptr<OpenAlOutput> openLoopback(int sampleRate, std::string* error);
  ~OpenAlOutput() override;

  std::string_view name() const override { return name_; }
  bool silent() const override { return false; }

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
  void advance(double) override {}

  // Loopback only: mixes the next frames into `stereo` (2 samples a frame).
  bool render(std::span<std::int16_t> stereo);

 private:
  struct Stream {
    int channels = 0;
    int sampleRate = 0;
    std::vector<unsigned> spareBuffers;
  };
  OpenAlOutput() = default;
  bool makeCurrent();
  void ensureCurrent();

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  bool loopback_ = false;
  std::string name_;
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
  std::unordered_map<Handle, Stream> streams_;
};

}  // namespace engine
