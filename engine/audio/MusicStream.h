#pragma once
// The background music: one file at a time, decoded while it plays and fed
// to a streaming source a few pieces ahead. Stopping keeps the file and its
// decoder, so playing the same file again starts at once.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VorbisDecoder.h"

namespace engine {

class MusicStream {
 public:
  static constexpr std::size_t kPieceFrames = 4096;
  static constexpr int kPieces = 4;

  explicit MusicStream(AudioOutput& output) : output_(output) {}
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // False, with the reason in `error`, when the file cannot be read or decoded;
  // what played before is stopped either way.
  bool play(const std::filesystem::path& file, bool loop, std::string* error);
  void stop();
  void pause();
  void resume();
  void setVolume(float volume);
  float volume() const { return volume_; }
  bool playing() const { return active_ && !paused_; }
  bool paused() const { return active_ && paused_; }
  const std::filesystem::path& file() const { return file_; }

  // Refills the source and notices the end; called by the engine's pump.
  void update();

 private:
  bool fill();
  void releaseSource();

  AudioOutput& output_;
  std::filesystem::path file_;
  std::unique_ptr<VorbisDecoder> decoder_;
  AudioOutput::Handle source_ = 0;
  bool loop_ = false;
  bool active_ = false;  // started and not yet ended or stopped
  bool paused_ = false;
  bool decoderDone_ = false;
  float volume_ = 1.0f;
  std::vector<std::int16_t> piece_;
};

}  // namespace engine
