#pragma once
// The game's audio: one background music track and any number of short
// effects, through OpenAL Soft, or through a silent output that keeps the
// same ids and states when no audio device can be opened.
//
// File names are relative to the asset pack ("sfx/coin.ogg") or absolute.
// Effects are decoded once and cached by file; music is streamed.
//
// Pumping: music needs refilling and finished voices need reaping a few
// times a second. The shared engine does this on a small thread of its own,
// so the game never has to call update(). An engine made with
// `pumpThread = false` (tests) is pumped by calling update() by hand.
//
// All calls are thread safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AudioEngine {
 public:
  enum class Output {
    Automatic,  // the default device; silent when it cannot be opened
    Silent,     // never opens a device
    Loopback,   // OpenAL's loopback device, rendered by renderLoopback (tests)
  };
  struct Options {
    Output output = Output::Automatic;
    bool pumpThread = true;
    int maxVoices = 24;        // effects at once
    int loopbackRate = 44100;  // Output::Loopback only
    std::string deviceName;    // Output::Automatic: empty = the system's default
  };

  // Options from the environment: MORVALEN_AUDIO=off (or "silent") keeps the
  // game quiet without touching any device; MORVALEN_AUDIO_DEVICE names the
  // OpenAL device to open.
  static Options defaultOptions();
  // The game's engine, opened on first use with defaultOptions() or with
  // what configureShared gave before that (a headless run may ask for
  // Output::Silent). Once it is open, configureShared only logs.
  static AudioEngine& shared();
  static void configureShared(const Options& options);

  explicit AudioEngine(Options options);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Music. A file that cannot be played logs one line, stops what played
  // before and returns false.
  bool playMusic(const std::filesystem::path& file, bool loop);
  void stopMusic();  // keeps the file loaded: playing it again starts at once
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);  // clamped to 0..1
  float musicVolume() const;
  bool isMusicPlaying() const;  // false when paused, stopped or ended
  std::filesystem::path currentMusic() const;

  // Effects. Returns the voice's id (never 0), or 0 when nothing plays: an
  // unreadable file (logged once per file), or every voice busy with a
  // looping effect. At the voice cap the oldest non-looping voice gives way.
  // Pitch is clamped to 0.125..8, pan to -1..1, gain to 0..1.
  std::uint32_t playEffect(const std::filesystem::path& file, bool loop, float pitch, float pan, float gain);
  void stopEffect(std::uint32_t id);
  void stopAllEffects();
  bool isEffectPlaying(std::uint32_t id) const;
  int playingEffects() const;
  // Decodes and caches a file ahead of its first use; false when it cannot.
  bool preloadEffect(const std::filesystem::path& file);

  // Everything held while the application is in the background.
  void pauseAll();
  void resumeAll();

  // The player's levels, 0..1 (clamped): the music volume and every
  // effect's gain are multiplied by them, effects already playing included.
  // 0 silences the music or the effects (mute).
  void setMusicLevel(float level);
  float musicLevel() const;
  void setEffectsLevel(float level);
  float effectsLevel() const;
  // Ducking, on top of the levels: a fade towards `level` (0..1) over
  // `seconds`, run by the pump. Music ducked all the way to 0 is paused
  // there and goes on where it was when it comes back (it is not
  // restarted). 0 seconds: at once.
  void duckMusic(float level, float seconds);
  void duckEffects(float level, float seconds);
  // The current duck factors (1 when not ducked).
  float musicDuck() const;
  float effectsDuck() const;
  // Effects playing now are paused until releaseEffects (a paused game's
  // world); effects started meanwhile play as usual.
  void holdEffects();
  void releaseEffects();
  // What the music source is set to now: volume x level x duck.
  float musicGain() const;
  // The gain an effect's voice plays at now, or -1 for no such voice.
  float effectGain(std::uint32_t id) const;

  // Stops everything, frees the cache and closes the device. A later call
  // opens it again, so shutting down twice or playing after it is harmless.
  void shutdown();

  // Refills the music and reaps ended voices; `elapsedSeconds` drives the
  // silent output's clock. The pump thread calls it with the time measured.
  void update(double elapsedSeconds);

  bool isSilent() const;
  std::string outputName() const;
  int maxVoices() const;
  void setMaxVoices(int voices);

  // Loopback output only: mixes the next frames (stereo, 2 samples a frame).
  bool renderLoopback(std::span<std::int16_t> stereo);

 private:
  struct State;
  std::unique_ptr<State> state_;
  mutable std::mutex mutex_;
};

}  // namespace engine
