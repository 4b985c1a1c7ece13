#pragma once
// The game's audio service: one music track at a time, faded out and the
// next one faded in frame by frame, and sound effects on demand. Names come
// without extension ("sfx/bloody2", "bgm/lock1"); ".ogg" is appended here.
#include <cstdint>
#include <string>

namespace engine {
class AudioEngine;
}

namespace vexlo {

class GameSoundManagerData;

class GameSoundManager {
 public:
  // Over the shared audio engine (opened on first use).
  GameSoundManager();
  // Over another audio engine (tests).
  explicit GameSoundManager(engine::AudioEngine& audio);
  ~GameSoundManager();
  GameSoundManager(const GameSoundManager&) = delete;
  GameSoundManager& operator=(const GameSoundManager&) = delete;

  // Requests a change of music, taken up by update. An empty name fades the
  // music out and leaves silence. Only the last request counts.
  void fadeIn_BGM(const std::string& name, float fadeOutTime, float fadeInTime, bool loop, float volume);
  void update(float dt);

  // The engine's effect id, or 0 when nothing plays (an empty name).
  unsigned playSfx(const std::string& name, bool loop, float pitch, float pan, float gain);
  void stopSfx(unsigned id);

  const std::string& getCurrentBGM() const;
  float getCurrentBGM_volume() const;
  // 0 silent, 1 playing, 2 fading out, 3 fading in.
  int getState() const;

  // Shuts the audio engine down.
  void end();

  // The player's settings: music and sound volume in percent (0..100), and
  // mute, which silences both. They scale every volume the game asks for.
  void setLevels(int musicPercent, int soundPercent, bool muted);
  // A paused world: the music's fades wait (update changes nothing), the
  // music is ducked to silence and held where it is, the effects playing
  // now wait; released, all go on where they were.
  void setWorldHeld(bool held);
  bool isWorldHeld() const;
  // The window unfocused: music and effects fade out, and back in on focus.
  void setUnfocused(bool unfocused);
  bool isUnfocused() const;
  static constexpr float kDuckSeconds = 0.4f;

 private:
  engine::AudioEngine& audio();
  void startPending();
  void applyDucks();

  GameSoundManagerData* data;
};

}  // namespace vexlo
