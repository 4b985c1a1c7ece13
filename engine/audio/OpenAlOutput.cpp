/*
 * Plays sounds, voices and streamed pieces through one OpenAL context, on a real device or on a
 * loopback that mixes into memory. Handles are OpenAL's own buffer and source names, with 0 for
 * failure. A stream's source also has an entry in streams_, which holds its format and the buffers
 * free for reuse. Pieces go round: queuePiece fills a spare buffer and queues it, and
 * takeProcessedPieces moves the played ones back to the spares. Methods that touch sources or
 * buffers call ensureCurrent first, because AL calls act on whichever context is current.
 */
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

ALCdevice* dev(void* p) {
  return static_cast<ALCdevice*>(p);
}

// Any channel count other than 2 maps to the mono format.
ALenum formatFor(int channels) {
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Plain sources: no distance model, no Doppler; mono sounds are panned by
// placing them on a half circle in front of the listener.
void setupPlainSource(ALuint s) {
  // Positions are relative to the listener and rolloff is off, so moving a source changes its
  // direction and not its loudness.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
  alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::openDevice(const std::string& deviceName, std::string* error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    if (error)
      *error = deviceName.empty() ? "no audio device could be opened"
                                  : "audio device '" + deviceName + "' could not be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    if (error) *error = "the audio device refused a context";
    alcCloseDevice(device);
    return nullptr;
  }
  // From here `out` owns the device and context, so a failed makeCurrent only has to return: the
  // destructor closes both.
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->device_ = device;
  out->context_ = context;
  const ALCchar* spec = alcGetString(device, ALC_DEVICE_SPECIFIER);
  out->name_ = std::string("openal: ") + (spec ? spec : "default");
  if (!out->makeCurrent()) {
    if (error) *error = "cannot make the audio context current";
    return nullptr;
  }
  return out;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::openLoopback(int sampleRate, std::string* error) {
  // The null device asks about the library itself, since no device is open yet.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (error) *error = "OpenAL has no loopback device";
    return nullptr;
  }
  // Extension functions are looked up at run time, and all three must be found before a device is
  // opened.
  auto openLoop =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isFormat = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoop || !isFormat || !render) {
    if (error) *error = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  ALCdevice* device = openLoop(nullptr);
  if (!device) {
    if (error) *error = "the loopback device could not be opened";
    return nullptr;
  }
  // Asked before the context is created, because render relies on stereo 16-bit output.
  if (!isFormat(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    if (error) *error = "the loopback device cannot render stereo 16-bit";
    alcCloseDevice(device);
    return nullptr;
  }
  // Pairs of key and value, ended by a single 0.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context) {
    if (error) *error = "the loopback device refused a context";
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
  out->device_ = device;
  out->context_ = context;
  out->loopback_ = true;
  out->name_ = "openal: loopback";
  // Kept as a plain pointer so the header needs no OpenAL types; render casts it back to the same
  // type.
  out->renderSamples_ = reinterpret_cast<void*>(render);
  if (!out->makeCurrent()) {
    if (error) *error = "cannot make the loopback context current";
    return nullptr;
  }
  return out;
}

OpenAlOutput::~OpenAlOutput() {
  // Teardown runs from the inside out: sources let go of their buffers, the spares are deleted,
  // then the context goes and the device last. A buffer still attached to a source cannot be
  // deleted, hence the detach first.
  if (context_) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (auto& [h, stream] : streams_) {
      ALuint s = h;
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
      alDeleteSources(1, &s);
      if (!stream.spareBuffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(stream.spareBuffers.size()), stream.spareBuffers.data());
    }
    // A context must not be current while it is destroyed. Another output that was in use finds no
    // current context on its next call and binds its own again.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(dev(device_));
}

bool OpenAlOutput::makeCurrent() {
  return alcMakeContextCurrent(static_cast<ALCcontext*>(context_)) == ALC_TRUE;
}

// The current context is process-wide; several outputs (a test's loopback
// beside the game's device) each make theirs current before use.
void OpenAlOutput::ensureCurrent() {
  if (alcGetCurrentContext() != static_cast<ALCcontext*>(context_)) makeCurrent();
}

AudioOutput::Handle OpenAlOutput::createSound(const PcmBuffer& pcm) {
  ensureCurrent();
  // Empty sound or a rate of zero or less gets no buffer, and the caller sees handle 0.
  if (pcm.frames() == 0 || pcm.sampleRate <= 0) return 0;
  // Clears an error left by earlier calls, so the check below speaks only for this upload.
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  alBufferData(b, formatFor(pcm.channels), pcm.samples.data(),
               static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    // `b` is still 0 when generating the buffer was what failed.
    if (b) alDeleteBuffers(1, &b);
    return 0;
  }
  return b;
}

void OpenAlOutput::destroySound(Handle sound) {
  ensureCurrent();
  ALuint b = sound;
  alDeleteBuffers(1, &b);
}

// Each voice gets a source of its own, which stays until destroySource; it is not entered in
// streams_. Failure at any step deletes the source and returns 0.
AudioOutput::Handle OpenAlOutput::startVoice(Handle sound, const VoiceParams& params) {
  ensureCurrent();
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  setupPlainSource(s);
  const float pan = std::clamp(params.pan, -1.0f, 1.0f);
  // The point lies on a unit half circle, so distance stays 1 at every pan: 0 gives (0, 0, -1)
  // straight ahead, and 0.6 gives (0.6, 0, -0.8). The clamp above keeps the square root's argument
  // from going negative.
  alSource3f(s, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
  // OpenAL places only mono sounds; a panned stereo effect is folded to mono
  // and placed too, where the extension allows. Centred ones keep their width.
  if (pan != 0.0f && alIsExtensionPresent("AL_SOFT_source_spatialize"))
    alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(sound));
  alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_PITCH, params.pitch);
  alSourcef(s, AL_GAIN, params.gain);
  alSourcePlay(s);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &s);
    return 0;
  }
  return s;
}

AudioOutput::Handle OpenAlOutput::createStream(int channels, int sampleRate) {
  ensureCurrent();
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;
  setupPlainSource(s);
  // The entry marks this source as a stream; stop and destroySource look for it to decide whether
  // there are queued buffers to take back.
  streams_[s] = Stream{channels, sampleRate, {}};
  return s;
}

bool OpenAlOutput::queuePiece(Handle stream, const std::int16_t* samples, std::size_t frames) {
  ensureCurrent();
  auto it = streams_.find(stream);
  if (it == streams_.end() || frames == 0) return false;
  Stream& st = it->second;
  alGetError();
  ALuint b = 0;
  if (!st.spareBuffers.empty()) {
    // Taken off the spares before use, so a buffer is never both queued and listed as free.
    b = st.spareBuffers.back();
    st.spareBuffers.pop_back();
  } else {
    alGenBuffers(1, &b);
  }
  // The size is in bytes: 4096 stereo frames make 4096 * 2 * 2 = 16384. OpenAL copies the samples,
  // so the caller may reuse its array at once.
  alBufferData(b, formatFor(st.channels), samples,
               static_cast<ALsizei>(frames * static_cast<std::size_t>(st.channels) * sizeof(std::int16_t)),
               st.sampleRate);
  ALuint s = stream;
  alSourceQueueBuffers(s, 1, &b);
  if (alGetError() != AL_NO_ERROR) {
    // The buffer is in neither the queue nor the spares at this point, so it has to be deleted
    // here.
    alDeleteBuffers(1, &b);
    return false;
  }
  return true;
}

int OpenAlOutput::takeProcessedPieces(Handle stream) {
  ensureCurrent();
  auto it = streams_.find(stream);
  if (it == streams_.end()) return 0;
  ALint processed = 0;
  // Only buffers played to their end can be unqueued, so the loop takes exactly the number
  // reported.
  alGetSourcei(stream, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(stream, 1, &b);
    it->second.spareBuffers.push_back(b);
  }
  return processed;
}

// Counts played pieces too until takeProcessedPieces unqueues them, so callers that want the
// pieces still to be heard take the processed ones first.
int OpenAlOutput::queuedPieces(Handle stream) {
  ensureCurrent();
  ALint queued = 0;
  alGetSourcei(stream, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

void OpenAlOutput::play(Handle source) {
  ensureCurrent();
  alSourcePlay(source);
}
void OpenAlOutput::pause(Handle source) {
  ensureCurrent();
  alSourcePause(source);
}

// A voice only stops. A stream also loses its queue, so it needs new pieces before play has
// anything to sound.
void OpenAlOutput::stop(Handle source) {
  ensureCurrent();
  alSourceStop(source);
  auto it = streams_.find(source);
  if (it == streams_.end()) return;
  // A stopped source has every queued buffer processed: take them all back.
  takeProcessedPieces(source);
  alSourcei(source, AL_BUFFER, 0);
}

SourceState OpenAlOutput::state(Handle source) {
  ensureCurrent();
  // Stays in place if the query fails, which then reads as stopped.
  ALint st = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &st);
  if (st == AL_PLAYING) return SourceState::Playing;
  if (st == AL_PAUSED) return SourceState::Paused;
  return SourceState::Stopped;  // AL_INITIAL counts as not started
}

void OpenAlOutput::setGain(Handle source, float gain) {
  ensureCurrent();
  alSourcef(source, AL_GAIN, gain);
}

void OpenAlOutput::destroySource(Handle source) {
  ensureCurrent();
  ALuint s = source;
  alSourceStop(s);
  auto it = streams_.find(source);
  if (it != streams_.end()) {
    // The processed buffers join the spares first, so the one delete below covers them as well.
    takeProcessedPieces(source);
    alSourcei(s, AL_BUFFER, 0);
    if (!it->second.spareBuffers.empty())
      alDeleteBuffers(static_cast<ALsizei>(it->second.spareBuffers.size()), it->second.spareBuffers.data());
    streams_.erase(it);
  }
  alDeleteSources(1, &s);
}

bool OpenAlOutput::render(std::span<std::int16_t> stereo) {
  ensureCurrent();
  if (!loopback_ || !renderSamples_) return false;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
  // The count is in frames: a span of 960 samples asks for 480.
  render(dev(device_), stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
  return true;
}

}  // namespace engine
