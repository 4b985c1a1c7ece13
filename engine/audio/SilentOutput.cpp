/*
 * Keeps a clock in place of sound: sources hold a position in frames that advance() moves on, and
 * whatever state() and the piece counts report follows from it. Voices come from startVoice()
 * already playing, while streams start idle and need queuePiece() before play() takes effect.
 * Unknown handles are ignored or answered with 0, false or Stopped.
 */
#include "engine/audio/SilentOutput.h"

#include <cmath>

namespace engine {

AudioOutput::Handle SilentOutput::createSound(const PcmBuffer& pcm) {
  if (pcm.sampleRate <= 0 || pcm.frames() == 0) return 0;
  // Sounds and sources draw from one counter, so a sound's handle never equals that of a source
  // made around it.
  const Handle h = next_++;
  sounds_[h] = Sound{static_cast<double>(pcm.frames()), pcm.sampleRate};
  return h;
}

void SilentOutput::destroySound(Handle sound) {
  sounds_.erase(sound);
}

AudioOutput::Handle SilentOutput::startVoice(Handle sound, const VoiceParams& params) {
  auto it = sounds_.find(sound);
  if (it == sounds_.end()) return 0;
  Source s;
  s.loop = params.loop;
  s.pitch = params.pitch;
  s.gain = params.gain;
  // Rate and length are copied, so destroying the sound later leaves this voice's timing intact.
  s.sampleRate = it->second.sampleRate;
  s.length = it->second.frames;
  s.state = SourceState::Playing;
  const Handle h = next_++;
  add(h, s);
  return h;
}

AudioOutput::Handle SilentOutput::createStream(int, int sampleRate) {
  if (sampleRate <= 0) return 0;
  Source s;
  s.stream = true;
  s.sampleRate = sampleRate;
  const Handle h = next_++;
  add(h, s);
  return h;
}

bool SilentOutput::queuePiece(Handle stream, const std::int16_t*, std::size_t frames) {
  Source* s = find(stream);
  if (!s || !s->stream || frames == 0) return false;
  s->pieces.push_back(static_cast<double>(frames));
  return true;
}

int SilentOutput::takeProcessedPieces(Handle stream) {
  Source* s = find(stream);
  if (!s) return 0;
  const int n = s->processed;
  s->processed = 0;
  return n;
}

int SilentOutput::queuedPieces(Handle stream) {
  Source* s = find(stream);
  // Finished pieces still count until takeProcessedPieces() collects them.
  return s ? static_cast<int>(s->pieces.size()) + s->processed : 0;
}

void SilentOutput::play(Handle source) {
  Source* s = find(source);
  if (!s) return;
  if (s->state == SourceState::Stopped) s->position = 0;  // a stopped source starts over
  if (s->stream && s->pieces.empty()) return;
  s->state = SourceState::Playing;
}

void SilentOutput::pause(Handle source) {
  Source* s = find(source);
  if (s && s->state == SourceState::Playing) s->state = SourceState::Paused;
}

void SilentOutput::stop(Handle source) {
  Source* s = find(source);
  if (!s) return;
  s->state = SourceState::Stopped;
  s->position = 0;
  s->pieces.clear();
  // Finished pieces not yet collected are forgotten too, so the next takeProcessedPieces() returns
  // 0.
  s->processed = 0;
}

SourceState SilentOutput::state(Handle source) {
  Source* s = find(source);
  return s ? s->state : SourceState::Stopped;
}

void SilentOutput::setGain(Handle source, float gain) {
  if (Source* s = find(source)) s->gain = gain;
}

void SilentOutput::destroySource(Handle source) {
  constexpr std::size_t kSpare = 32;
  auto node = sources_.extract(source);
  // An unknown handle extracts an empty node, which must not reach the spares.
  if (node && spare_.size() < kSpare) spare_.push_back(std::move(node));
}

void SilentOutput::add(Handle h, const Source& s) {
  if (spare_.empty()) {
    sources_[h] = s;
    return;
  }
  auto node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = h;
  // Overwrites the whole entry, so no position or queue of the destroyed source carries over.
  node.mapped() = s;
  sources_.insert(std::move(node));
}

void SilentOutput::advance(double seconds) {
  if (seconds <= 0) return;
  for (auto& [h, s] : sources_) {
    if (s.state != SourceState::Playing) continue;
    // At 44100 Hz and pitch 2, 0.1 seconds moves 8820 frames.
    s.position += seconds * s.sampleRate * s.pitch;
    if (!s.stream) {
      if (s.position < s.length) continue;
      if (s.loop && s.length > 0) {
        // Keeps the overshoot, even across several loops: 2500 in a 1000-frame sound becomes 500.
        s.position = std::fmod(s.position, s.length);
      } else {
        s.state = SourceState::Stopped;
        s.position = 0;
      }
      continue;
    }
    // One long step may finish several pieces: 5000 with 4096-frame pieces leaves 904 in the
    // second.
    while (!s.pieces.empty() && s.position >= s.pieces.front()) {
      s.position -= s.pieces.front();
      s.pieces.erase(s.pieces.begin());
      ++s.processed;
    }
    if (s.pieces.empty()) {  // ran dry, as a real stream does
      // Queuing more does not restart it; play() must be called again.
      s.state = SourceState::Stopped;
      s.position = 0;
    }
  }
}

SilentOutput::Source* SilentOutput::find(Handle source) {
  auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace engine
