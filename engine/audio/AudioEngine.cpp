/*
 * Plays one music stream and a bounded set of effect voices through an OpenAL device, an OpenAL
 * loopback or a silent output. Public calls on an engine take its mutex and work on State, whose
 * own methods expect that lock to be held. A pump thread, or a caller of update(), moves the
 * output's clock, the duck fades and the music stream on, then frees finished voices. shutdown()
 * closes the output and forgets the loaded sounds; the next call to play or preload opens it
 * again.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/audio/SilentOutput.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kTag[] = "audio";
constexpr auto kPumpInterval = std::chrono::milliseconds(20);

// NaN and both infinities give the fallback, since std::clamp would hand a NaN straight through.
// In 0..1, 2.0 becomes 1.0, while infinity becomes the fallback.
float clampOr(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Normalising makes "a/../b.ogg" and "b.ogg" the same key in the sound cache. It works on the text
// alone and does not follow symbolic links.
fs::path resolve(const fs::path& file) {
  return (file.is_absolute() ? file : paths::asset(file.string())).lexically_normal();
}

}  // namespace

// None of these methods lock. The caller holds the engine's mutex, except in the constructor,
// where no pump thread runs yet.
struct AudioEngine::State {
  struct Sound {
    AudioOutput::Handle handle = 0;
    double seconds = 0;
  };
  // The id is what callers keep, the source is the output's own handle. An entry stays in the list
  // after its sound ends, until reap() or dropVoice() removes it.
  struct Voice {
    std::uint32_t id = 0;
    AudioOutput::Handle source = 0;
    bool loop = false;
    float gain = 1.0f;  // as asked for, before the level and the duck
    bool held = false;  // paused by holdEffects
  };
  // A fade of one duck factor, advanced by the pump's clock.
  struct Duck {
    float value = 1.0f;
    float target = 1.0f;
    // Speed without a sign; advance() takes the direction from target.
    float perSecond = 0.0f;
    // The speed is measured from the present value, so a new duck in mid-fade goes on from there:
    // 1.0 to 0.2 over 2 seconds is 0.4 per second. With no duration the value jumps here and
    // advance() will report no movement, so the caller has to apply the gain itself.
    void set(float level, float seconds) {
      target = level;
      if (seconds <= 0.0f) {
        value = level;
        perSecond = 0.0f;
      } else {
        perSecond = std::abs(level - value) / seconds;
      }
    }
    // True when the value moved.
    bool advance(double seconds) {
      if (value == target) return false;
      const float step = perSecond * static_cast<float>(seconds);
      // The last step lands exactly on the target, which is what lets the equality test above end
      // the fade. From 0.3 towards 0.2 with a step of 0.16, the value becomes 0.2 rather than
      // 0.14.
      if (perSecond <= 0.0f || std::abs(target - value) <= step)
        value = target;
      else
        value += target > value ? step : -step;
      return true;
    }
  };

  Options options;
  // Null while the engine is closed. The music stream is built on this object and has to be
  // destroyed before it, in close() and in the order of these members alike.
  std::unique_ptr<AudioOutput> output;
  // Not owned: the same object as output, set only in loopback mode.
  OpenAlOutput* loopback = nullptr;
  std::unique_ptr<MusicStream> music;
  // Keyed by resolved path. Pointers to the entries are handed out and kept in `asked`, which
  // works because an unordered_map does not move its elements when it grows.
  std::unordered_map<std::string, Sound> sounds;
  std::unordered_set<std::string> unplayable;  // logged once each
  // The sound each path a caller asked for names (null: unplayable), so an
  // effect played again resolves no path and makes no string.
  std::unordered_map<fs::path::string_type, const Sound*> asked;
  std::uint64_t askedAssets = 0;  // paths::assetsDirChanges() when `asked` was filled
  std::vector<Voice> voices;                   // oldest first
  std::uint32_t nextId = 1;
  float musicVolume = 1.0f;
  float musicLevel = 1.0f;
  float effectsLevel = 1.0f;
  Duck musicDuck;
  Duck effectsDuck;
  bool musicDucked = false;  // paused by a duck down to 0
  // Also makes voices and music started in the meantime begin paused.
  bool pausedAll = false;

  // A product, so each factor can change without losing the others: 0.8 * 0.5 * 0.25 gives 0.1.
  float musicGain() const { return musicVolume * musicLevel * musicDuck.value; }
  float effectGain(const Voice& v) const { return v.gain * effectsLevel * effectsDuck.value; }
  void applyMusicGain() {
    if (music) music->setVolume(musicGain());
  }
  void applyEffectGains() {
    if (!output) return;
    for (const Voice& v : voices) output->setGain(v.source, effectGain(v));
  }
  // A duck at 0 holds the music; one on its way back lets it go on.
  void followMusicDuck() {
    if (!music) return;
    // Both must be 0. A fade down stays audible until it arrives, and a fade up lets the music go
    // on as soon as the target rises, while the value is still 0.
    const bool hold = musicDuck.value <= 0.0f && musicDuck.target <= 0.0f;
    if (hold && !musicDucked) {
      musicDucked = true;
      music->pause();
    } else if (!hold && musicDucked) {
      musicDucked = false;
      // Under pauseAll only the flag is cleared; resumeAll() then starts the music.
      if (!pausedAll) music->resume();
    }
  }

  std::thread pump;
  std::condition_variable wake;
  bool stopPump = false;

  // Does nothing when already open. Afterwards output and music are both set, since a device or
  // loopback that fails to open is replaced by the silent output.
  void open() {
    if (output) return;
    std::string error;
    if (options.output == Output::Loopback) {
      auto lb = OpenAlOutput::openLoopback(options.loopbackRate, &error);
      loopback = lb.get();
      output = std::move(lb);
    } else if (options.output == Output::Automatic) {
      output = OpenAlOutput::openDevice(options.deviceName, &error);
    }
    if (!output) {
      if (options.output != Output::Silent) logWarning(kTag, error + "; playing silently");
      output = std::make_unique<SilentOutput>();
    }
    logDebug(kTag, "output: " + std::string(output->name()));
    music = std::make_unique<MusicStream>(*output);
    // Volume, levels and ducks outlive close(), so a newly made stream has to be given the current
    // gain.
    music->setVolume(musicGain());
  }

  // Order matters: voices go before the sounds they play, and the music before the output it uses.
  // `asked` points into sounds, so it is emptied with them. Clearing unplayable gives failed files
  // another try after reopening.
  void close() {
    if (!output) return;
    for (const Voice& v : voices) output->destroySource(v.source);
    voices.clear();
    music.reset();
    for (auto& [name, s] : sounds) output->destroySound(s.handle);
    sounds.clear();
    unplayable.clear();
    asked.clear();
    output.reset();
    loopback = nullptr;
    pausedAll = false;
    musicDucked = false;
  }

  const Sound* soundAskedFor(const fs::path& file) {
    // The same relative path can name another file once the assets folder changes, so the
    // shortcuts are dropped; the decoded sounds stay, being keyed by full path.
    if (const std::uint64_t assets = paths::assetsDirChanges(); assets != askedAssets) {
      asked.clear();
      askedAssets = assets;
    }
    if (auto it = asked.find(file.native()); it != asked.end()) return it->second;
    const Sound* found = sound(resolve(file));
    asked.emplace(file.native(), found);
    return found;
  }

  // Only stopped voices go. Paused ones stay, so they can be resumed.
  void reap() {
    std::erase_if(voices, [&](const Voice& v) {
      if (output->state(v.source) != SourceState::Stopped) return false;
      output->destroySource(v.source);
      return true;
    });
  }

  // Erasing in place keeps the list oldest first, which the choice of a voice to drop in
  // playEffect relies on.
  void dropVoice(std::size_t index) {
    output->destroySource(voices[index].source);
    voices.erase(voices.begin() + static_cast<std::ptrdiff_t>(index));
  }

  // Takes a resolved path. The first call reads and decodes the whole file while the lock is held;
  // later calls find the result, or the remembered failure, without touching the disk.
  const Sound* sound(const fs::path& file) {
    const std::string key = file.string();
    if (auto it = sounds.find(key); it != sounds.end()) return &it->second;
    if (unplayable.count(key)) return nullptr;
    std::string error;
    std::optional<PcmBuffer> pcm;
    if (std::optional<std::string> bytes = readFile(file)) {
      pcm = VorbisDecoder::decodeAll(std::move(*bytes), &error);
    } else {
      error = "cannot read the file";
    }
    // Handle 0 stands for failure, whether in reading, decoding or the output.
    AudioOutput::Handle handle = pcm ? output->createSound(*pcm) : 0;
    if (pcm && !handle) error = "the output refused the sound";
    if (!handle) {
      logWarning(kTag, "cannot play effect " + key + ": " + error);
      unplayable.insert(key);
      return nullptr;
    }
    return &(sounds[key] = Sound{handle, pcm->seconds()});
  }
};

AudioEngine::Options AudioEngine::defaultOptions() {
  Options o;
  if (const char* v = std::getenv("MORVALEN_AUDIO");
      v && (!std::strcmp(v, "off") || !std::strcmp(v, "silent")))
    o.output = Output::Silent;
  if (const char* v = std::getenv("MORVALEN_AUDIO_DEVICE")) o.deviceName = v;
  return o;
}

namespace {
std::mutex gSharedMutex;
std::optional<AudioEngine::Options> gSharedOptions;
bool gSharedOpen = false;
}  // namespace

void AudioEngine::configureShared(const Options& options) {
  // Shares its lock with the first shared() call, so options are either stored in time to be used
  // or refused with a warning.
  std::lock_guard lock(gSharedMutex);
  if (gSharedOpen) {
    logWarning(kTag, "the audio engine is already open; its options stay as they are");
    return;
  }
  gSharedOptions = options;
}

AudioEngine& AudioEngine::shared() {
  // The static's initialiser runs once, in the first caller, and marks the engine open before
  // reading the options. The lock is released before the engine itself is built.
  static AudioEngine engine([] {
    std::lock_guard lock(gSharedMutex);
    gSharedOpen = true;
    return gSharedOptions.value_or(defaultOptions());
  }());
  return engine;
}

AudioEngine::AudioEngine(Options options) : state_(std::make_unique<State>()) {
  state_->options = options;
  // With a limit of 0, playEffect would refuse every sound.
  state_->options.maxVoices = std::max(1, options.maxVoices);
  state_->open();
  if (options.pumpThread) {
    state_->pump = std::thread([this] {
      auto last = std::chrono::steady_clock::now();
      std::unique_lock lock(mutex_);
      while (!state_->stopPump) {
        state_->wake.wait_for(lock, kPumpInterval);
        const auto now = std::chrono::steady_clock::now();
        // The time really passed is measured, so a late or early wake-up does not change the speed
        // of the fades.
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        // update() takes this same mutex, which is not recursive, so holding it here would
        // deadlock.
        lock.unlock();
        update(elapsed);
        lock.lock();
      }
    });
  }
}

// The flag is set under the lock, but the lock is released before the join, as the pump needs it
// to leave its loop. The output is closed only once the pump has ended.
AudioEngine::~AudioEngine() {
  {
    std::lock_guard lock(mutex_);
    state_->stopPump = true;
  }
  state_->wake.notify_all();
  if (state_->pump.joinable()) state_->pump.join();
  std::lock_guard lock(mutex_);
  state_->close();
}

bool AudioEngine::playMusic(const fs::path& file, bool loop) {
  std::lock_guard lock(mutex_);
  state_->open();
  const fs::path path = resolve(file);
  std::string error;
  if (!state_->music->play(path, loop, &error)) {
    logWarning(kTag, "cannot play music " + path.string() + ": " + error);
    return false;
  }
  // A track begun during pauseAll or a full duck must wait too; resumeAll() or the rising duck
  // lets it go on.
  if (state_->pausedAll || state_->musicDucked) state_->music->pause();
  return true;
}

void AudioEngine::stopMusic() {
  std::lock_guard lock(mutex_);
  if (state_->music) state_->music->stop();
}

void AudioEngine::pauseMusic() {
  std::lock_guard lock(mutex_);
  if (state_->music) state_->music->pause();
}

void AudioEngine::resumeMusic() {
  std::lock_guard lock(mutex_);
  if (state_->music) state_->music->resume();
}

void AudioEngine::setMusicVolume(float volume) {
  std::lock_guard lock(mutex_);
  // A volume that is not finite means silence here, whereas the levels and ducks fall back to 1.
  state_->musicVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
  state_->applyMusicGain();
}

float AudioEngine::musicVolume() const {
  std::lock_guard lock(mutex_);
  return state_->musicVolume;
}

bool AudioEngine::isMusicPlaying() const {
  std::lock_guard lock(mutex_);
  return state_->music && state_->music->playing();
}

fs::path AudioEngine::currentMusic() const {
  std::lock_guard lock(mutex_);
  return state_->music ? state_->music->file() : fs::path();
}

// Returns an id for the other effect calls, or 0 when nothing was played.
std::uint32_t AudioEngine::playEffect(const fs::path& file, bool loop, float pitch, float pan, float gain) {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  st.open();
  const State::Sound* sound = st.soundAskedFor(file);
  if (!sound) return 0;
  // Finished voices go first, so they neither count towards the limit nor cost a live one its
  // place.
  st.reap();
  // A loop, because setMaxVoices may have lowered the limit: with 8 one-shot voices and a limit of
  // 4, five are dropped and the new one makes four. Looping effects are not dropped.
  while (static_cast<int>(st.voices.size()) >= st.options.maxVoices) {
    auto oldest =
        std::find_if(st.voices.begin(), st.voices.end(), [](const State::Voice& v) { return !v.loop; });
    if (oldest == st.voices.end()) {
      logDebug(kTag, "every voice holds a looping effect; " + file.string() + " is not played");
      return 0;
    }
    st.dropVoice(static_cast<std::size_t>(oldest - st.voices.begin()));
  }
  VoiceParams params;
  params.loop = loop;
  params.pitch = clampOr(pitch, 0.125f, 8.0f, 1.0f);
  params.pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
  // Kept in the voice without level and duck, so that later changes to those can work out the gain
  // afresh.
  const float asked = clampOr(gain, 0.0f, 1.0f, 1.0f);
  params.gain = asked * st.effectsLevel * st.effectsDuck.value;
  const AudioOutput::Handle source = st.output->startVoice(sound->handle, params);
  if (!source) {
    logWarning(kTag, "no voice free for " + file.string());
    return 0;
  }
  // The voice starts paused but not held, so resumeAll() will play it.
  if (st.pausedAll) st.output->pause(source);
  const std::uint32_t id = st.nextId++;
  if (st.nextId == 0) st.nextId = 1;  // 0 means "nothing played"
  st.voices.push_back({id, source, loop, asked, false});
  return id;
}

// An id that is unknown or already reaped is ignored.
void AudioEngine::stopEffect(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  for (std::size_t i = 0; i < st.voices.size(); ++i) {
    if (st.voices[i].id == id) {
      st.dropVoice(i);
      return;
    }
  }
}

void AudioEngine::stopAllEffects() {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  while (!st.voices.empty()) st.dropVoice(st.voices.size() - 1);
}

// A paused voice counts as playing; one that has ended but is not yet reaped does not.
bool AudioEngine::isEffectPlaying(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  const State& st = *state_;
  for (const State::Voice& v : st.voices)
    if (v.id == id) return st.output->state(v.source) != SourceState::Stopped;
  return false;
}

int AudioEngine::playingEffects() const {
  std::lock_guard lock(mutex_);
  const State& st = *state_;
  return static_cast<int>(std::count_if(st.voices.begin(), st.voices.end(), [&](const State::Voice& v) {
    return st.output->state(v.source) != SourceState::Stopped;
  }));
}

// Fills the decoded sounds, so a later playEffect of the file has no decoding to do.
bool AudioEngine::preloadEffect(const fs::path& file) {
  std::lock_guard lock(mutex_);
  state_->open();
  return state_->sound(resolve(file)) != nullptr;
}

void AudioEngine::pauseAll() {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  if (!st.output || st.pausedAll) return;
  st.pausedAll = true;
  for (const State::Voice& v : st.voices) st.output->pause(v.source);
  st.music->pause();
}

void AudioEngine::resumeAll() {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  if (!st.output || !st.pausedAll) return;
  st.pausedAll = false;
  // Held voices wait for releaseEffects(), and the state check keeps a voice that has ended from
  // starting again.
  for (const State::Voice& v : st.voices)
    if (!v.held && st.output->state(v.source) == SourceState::Paused) st.output->play(v.source);
  if (!st.musicDucked) st.music->resume();
}

void AudioEngine::setMusicLevel(float level) {
  std::lock_guard lock(mutex_);
  state_->musicLevel = clampOr(level, 0.0f, 1.0f, 1.0f);
  state_->applyMusicGain();
}

float AudioEngine::musicLevel() const {
  std::lock_guard lock(mutex_);
  return state_->musicLevel;
}

void AudioEngine::setEffectsLevel(float level) {
  std::lock_guard lock(mutex_);
  state_->effectsLevel = clampOr(level, 0.0f, 1.0f, 1.0f);
  state_->applyEffectGains();
}

float AudioEngine::effectsLevel() const {
  std::lock_guard lock(mutex_);
  return state_->effectsLevel;
}

// A duration that is not finite makes the change immediate. The gain is applied here for that
// case; a timed fade is carried on by update().
void AudioEngine::duckMusic(float level, float seconds) {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  st.musicDuck.set(clampOr(level, 0.0f, 1.0f, 1.0f), std::isfinite(seconds) ? seconds : 0.0f);
  st.followMusicDuck();
  st.applyMusicGain();
}

void AudioEngine::duckEffects(float level, float seconds) {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  st.effectsDuck.set(clampOr(level, 0.0f, 1.0f, 1.0f), std::isfinite(seconds) ? seconds : 0.0f);
  st.applyEffectGains();
}

float AudioEngine::musicDuck() const {
  std::lock_guard lock(mutex_);
  return state_->musicDuck.value;
}

float AudioEngine::effectsDuck() const {
  std::lock_guard lock(mutex_);
  return state_->effectsDuck.value;
}

// Marks only voices playing at this moment. Those already paused by pauseAll are not marked, and
// effects started later play as usual.
void AudioEngine::holdEffects() {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  if (!st.output) return;
  for (State::Voice& v : st.voices) {
    if (v.held || st.output->state(v.source) != SourceState::Playing) continue;
    v.held = true;
    st.output->pause(v.source);
  }
}

void AudioEngine::releaseEffects() {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  if (!st.output) return;
  for (State::Voice& v : st.voices) {
    if (!v.held) continue;
    v.held = false;
    // While everything is paused only the mark is removed, and resumeAll() then plays the voice.
    if (!st.pausedAll && st.output->state(v.source) == SourceState::Paused) st.output->play(v.source);
  }
}

float AudioEngine::musicGain() const {
  std::lock_guard lock(mutex_);
  return state_->musicGain();
}

// Real gains are never negative, so -1 can mean that no such voice exists.
float AudioEngine::effectGain(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  const State& st = *state_;
  for (const State::Voice& v : st.voices)
    if (v.id == id) return st.effectGain(v);
  return -1.0f;
}

// The pump thread keeps running; update() returns early until something opens the output again.
void AudioEngine::shutdown() {
  std::lock_guard lock(mutex_);
  state_->close();
}

void AudioEngine::update(double elapsedSeconds) {
  std::lock_guard lock(mutex_);
  State& st = *state_;
  if (!st.output) return;
  // The output moves on first, so the music update and the reaping below see voice states as they
  // are after this step.
  st.output->advance(elapsedSeconds);
  if (st.musicDuck.advance(elapsedSeconds)) {
    st.followMusicDuck();
    st.applyMusicGain();
  }
  if (st.effectsDuck.advance(elapsedSeconds)) st.applyEffectGains();
  st.music->update();
  st.reap();
}

bool AudioEngine::isSilent() const {
  std::lock_guard lock(mutex_);
  return !state_->output || state_->output->silent();
}

std::string AudioEngine::outputName() const {
  std::lock_guard lock(mutex_);
  return state_->output ? std::string(state_->output->name()) : std::string("closed");
}

int AudioEngine::maxVoices() const {
  std::lock_guard lock(mutex_);
  return state_->options.maxVoices;
}

// Lowering the limit stops nothing at once; the next playEffect drops the surplus.
void AudioEngine::setMaxVoices(int voices) {
  std::lock_guard lock(mutex_);
  state_->options.maxVoices = std::max(1, voices);
}

// False when the engine is closed or was not opened as a loopback.
bool AudioEngine::renderLoopback(std::span<std::int16_t> stereo) {
  std::lock_guard lock(mutex_);
  return state_->loopback && state_->loopback->render(stereo);
}

}  // namespace engine
