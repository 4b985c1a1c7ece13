/*
 * Streams one decoded track through an output source, keeping a few pieces queued ahead. play()
 * prepares decoder and source, fills the queue and starts; update() must then be called regularly
 * to collect played pieces, refill and notice the end. The decoder and source outlive stop(), so
 * replaying the same file just rewinds.
 */
#include "engine/audio/MusicStream.h"

#include "engine/base/FileUtil.h"

namespace engine {

MusicStream::~MusicStream() {
  releaseSource();
}

void MusicStream::releaseSource() {
  if (source_) output_.destroySource(source_);
  source_ = 0;
}

bool MusicStream::play(const std::filesystem::path& file, bool loop, std::string* error) {
  stop();
  if (!decoder_ || file != file_) {
    decoder_.reset();
    // The source was created for the old file's channels and sample rate, so a new file needs its
    // own.
    releaseSource();
    file_ = file;
    std::optional<std::string> bytes = readFile(file);
    if (!bytes) {
      if (error) *error = "cannot read the file";
      return false;
    }
    decoder_ = VorbisDecoder::open(std::move(*bytes), error);
    if (!decoder_) return false;
  } else if (!decoder_->rewind()) {
    if (error) *error = "cannot rewind";
    return false;
  }
  if (!source_) source_ = output_.createStream(decoder_->channels(), decoder_->sampleRate());
  if (!source_) {
    if (error) *error = "no audio source is free";
    return false;
  }
  loop_ = loop;
  paused_ = false;
  decoderDone_ = false;
  // setVolume only stores the value while there is no source, so it is applied here.
  output_.setGain(source_, volume_);
  if (!fill()) {
    if (error) *error = "the file holds no sound";
    return false;
  }
  active_ = true;
  output_.play(source_);
  return true;
}

// Keeps the source kPieces ahead; false when nothing could be queued at all.
bool MusicStream::fill() {
  const std::size_t channels = static_cast<std::size_t>(decoder_->channels());
  piece_.resize(kPieceFrames * channels);
  bool queuedAny = false;
  bool rewoundEmpty = false;
  while (!decoderDone_ && output_.queuedPieces(source_) < kPieces) {
    const std::size_t n = decoder_->read(piece_.data(), kPieceFrames);
    if (n == 0) {
      // At the end: a looping track goes round (once per fill, so an empty
      // file cannot spin here).
      if (loop_ && !rewoundEmpty && decoder_->rewind()) {
        // Set only if this fill has queued nothing yet. An empty file reads 0, rewinds, reads 0
        // again and ends, while a short track may go round several times to fill the queue.
        rewoundEmpty = !queuedAny;
        continue;
      }
      decoderDone_ = true;
      break;
    }
    rewoundEmpty = false;
    if (!output_.queuePiece(source_, piece_.data(), n)) break;
    queuedAny = true;
  }
  return queuedAny || output_.queuedPieces(source_) > 0;
}

void MusicStream::update() {
  if (!active_ || !source_) return;
  // Played pieces must leave the queue first, or fill() would still count them and add too little.
  output_.takeProcessedPieces(source_);
  if (paused_) return;
  fill();
  // Not playing means either that the queue ran dry or that the track ended; it has ended only
  // when nothing is queued and the decoder is done.
  if (output_.state(source_) != SourceState::Playing) {
    if (output_.queuedPieces(source_) > 0) {
      output_.play(source_);  // it ran dry before we refilled: go on
    } else if (decoderDone_) {
      active_ = false;  // the track has ended
    }
  }
}

void MusicStream::stop() {
  if (source_) output_.stop(source_);
  active_ = false;
  paused_ = false;
}

void MusicStream::pause() {
  if (!active_ || paused_) return;
  output_.pause(source_);
  // Makes update() return before its restart check, which would otherwise set the paused source
  // playing again.
  paused_ = true;
}

void MusicStream::resume() {
  if (!active_ || !paused_) return;
  paused_ = false;
  output_.play(source_);
}

void MusicStream::setVolume(float volume) {
  volume_ = volume;
  if (source_) output_.setGain(source_, volume_);
}

}  // namespace engine
