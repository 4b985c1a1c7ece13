#pragma once
// The player's settings (music and sound volume, mute, full screen, window
// scale) and the "seen" flags of what the game teaches once, kept with the
// other stored entries. A stored value that cannot be read falls back to its
// default, says so once in the log and is written back repaired.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vexlo {
class PlayerPersistentData;
}

struct PlayerSettings {
  static constexpr int kVolumeStep = 10;  // percent per step in the settings window
  int musicVolume = 100;                  // percent, 0..100
  int soundVolume = 100;                  // percent, 0..100
  bool muted = false;
  bool fullscreen = false;
  // The window is this many times the design size; 0: the largest that
  // fits the screen, as the first window is.
  int windowScale = 0;
  static constexpr int kMaxWindowScale = 16;

  bool operator==(const PlayerSettings&) const = default;
};

// The storage rows of the settings and of the seen flags; the stored data's
// setupIndexes adds them to its own.
void addSettingsIndexes(std::map<std::string, std::string>& indexes);

class PlayerSettingsStore {
 public:
  explicit PlayerSettingsStore(vexlo::PlayerPersistentData& data) : data_(data) {}

  // The stored settings; absent ones are the defaults.
  PlayerSettings load();
  // Writes every setting; does not flush.
  void save(const PlayerSettings& settings);

  // What is taught once (the start room's tutorial is "tutorial") is shown
  // until it is marked seen.
  bool isSeen(std::string_view what);
  // Does not flush.
  void markSeen(std::string_view what);
  // "Show the tutorial again": forgets every seen flag, so everything the
  // game teaches once is taught again. Does not flush.
  void clearSeenFlags();

  static constexpr const char* kTutorial = "tutorial";

 private:
  std::vector<std::string> seenList();
  void saveSeenList(const std::vector<std::string>& list);
  // The number after `prefix` in the entry, within lo..hi; else the fallback
  // (logged, and stored in its place, so it is said once).
  int readNumber(const std::string& name, char prefix, int lo, int hi, int fallback);

  vexlo::PlayerPersistentData& data_;
};
