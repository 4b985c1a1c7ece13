#pragma once
// The private state of the sound manager: the music's fade state machine.
#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {
class AudioEngine;
}

namespace vexlo {

class GameSoundManagerData {
 public:
  enum State { kSilent = 0, kPlaying = 1, kFadingOut = 2, kFadingIn = 3 };

  int state = kSilent;
  float timer = 0.0f;  // seconds left in the current fade
  float fadeOutTime = 0.0f;
  float fadeInTime = 0.0f;
  bool requestPending = false;
  std::string pendingFile;  // name + ".ogg"; empty requests silence
  float targetVolume = 0.0f;
  bool loop = false;
  float currentVolume = 0.0f;  // of the playing track, once faded in
  std::string currentBGM;      // the last requested name, without ".ogg"

  bool worldHeld = false;
  bool unfocused = false;

  // Each effect's file (name + ".ogg"), made on its first play.
  std::unordered_map<std::string, std::filesystem::path> effectFiles;

  engine::AudioEngine* audio = nullptr;  // null: the shared engine, found on first use
};

}  // namespace vexlo
