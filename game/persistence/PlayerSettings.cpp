/*
 * Stores the player's settings and the list of things already shown to them, over the same
 * key-value store as the game's progress. Each setting is a prefix letter and a number, checked
 * for letter, digits and range when loaded and clamped when saved. The seen flags share one entry,
 * which is read, changed and written back whole. Nothing here flushes, so changes last only once
 * the owner of the data does so.
 */
#include "game/persistence/PlayerSettings.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/persistence/PlayerPersistentData.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace {

// Logical entry names and their storage keys (the game's own entries use
// "1" to "5").
constexpr const char* kMusic = "musicVolume";
constexpr const char* kSound = "soundVolume";
constexpr const char* kMuted = "muted";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kScale = "windowScale";
constexpr const char* kSeen = "seen";

std::string entry(char prefix, int value) {
  return std::string(1, prefix) + std::to_string(value);
}

}  // namespace

// Adds to the caller's map, so these keys must also differ from those of the game's own entries.
void addSettingsIndexes(std::map<std::string, std::string>& indexes) {
  indexes[kMusic] = "s1";
  indexes[kSound] = "s2";
  indexes[kMuted] = "s3";
  indexes[kFullscreen] = "s4";
  indexes[kScale] = "s5";
  indexes[kSeen] = "s6";
}

int PlayerSettingsStore::readNumber(const std::string& name, char prefix, int lo, int hi, int fallback) {
  const std::string text = data_.getData(name);
  // An absent entry is normal on a first start: it gives the default without a warning and without
  // storing anything.
  if (text.empty()) return fallback;
  // At least one character must follow the prefix, as all_of is true for an empty range. For music
  // volume "m80" gives 80, while "s80" (wrong letter), "m+5" (a sign) and "m101" (out of range)
  // fall through to the repair.
  if (text.size() >= 2 && text[0] == prefix) {
    const std::string_view digits = std::string_view(text).substr(1);
    const bool numeric =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int value = numeric ? PlayerPersistentData_Morvalen::readStoredNumber(digits) : -1;
    if (numeric && value >= lo && value <= hi) return value;
  }
  // Said once: the default is stored in its place, so the next read is quiet.
  engine::logWarning("settings", "the stored setting '" + name + "' is damaged; it is back to its default, " +
                                     std::to_string(fallback));
  data_.putData(name, entry(prefix, fallback));
  return fallback;
}

PlayerSettings PlayerSettingsStore::load() {
  const PlayerSettings defaults;
  PlayerSettings s;
  s.musicVolume = readNumber(kMusic, 'm', 0, 100, defaults.musicVolume);
  s.soundVolume = readNumber(kSound, 's', 0, 100, defaults.soundVolume);
  s.muted = readNumber(kMuted, 'u', 0, 1, defaults.muted ? 1 : 0) == 1;
  s.fullscreen = readNumber(kFullscreen, 'f', 0, 1, defaults.fullscreen ? 1 : 0) == 1;
  s.windowScale = readNumber(kScale, 'w', 0, PlayerSettings::kMaxWindowScale, defaults.windowScale);
  return s;
}

// The letters and limits must match those in load(), or a value saved here would be taken for
// damaged at the next start. Clamping keeps a stray 130 as 100 instead of losing it to the
// default.
void PlayerSettingsStore::save(const PlayerSettings& s) {
  data_.putData(kMusic, entry('m', std::clamp(s.musicVolume, 0, 100)));
  data_.putData(kSound, entry('s', std::clamp(s.soundVolume, 0, 100)));
  data_.putData(kMuted, entry('u', s.muted ? 1 : 0));
  data_.putData(kFullscreen, entry('f', s.fullscreen ? 1 : 0));
  data_.putData(kScale, entry('w', std::clamp(s.windowScale, 0, PlayerSettings::kMaxWindowScale)));
}

// Stored as "n" and the names, one after the other, each ended by ";".
std::vector<std::string> PlayerSettingsStore::seenList() {
  const std::string text = data_.getData(kSeen);
  std::vector<std::string> list;
  if (text.empty()) return list;
  if (text[0] != 'n') {
    engine::logWarning("settings", "the stored seen flags are damaged; everything is taught again");
    data_.putData(kSeen, "");
    return list;
  }
  // Starts after the "n". "na;b;" gives "a" and "b"; an empty name between two ";" is skipped, and
  // a tail without its ";" is dropped as incomplete.
  std::size_t at = 1;
  while (at < text.size()) {
    const std::size_t end = text.find(';', at);
    if (end == std::string::npos) break;
    if (end > at) list.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return list;
}

void PlayerSettingsStore::saveSeenList(const std::vector<std::string>& list) {
  // An empty value reads back as no entry at all, so a cleared list looks the same as a new
  // player's.
  if (list.empty()) {
    data_.putData(kSeen, "");
    return;
  }
  std::string text = "n";
  for (const std::string& name : list) text += name + ";";
  data_.putData(kSeen, text);
}

bool PlayerSettingsStore::isSeen(std::string_view what) {
  // Read from the store at each call, with no copy kept, so a flag set or cleared through another
  // PlayerSettingsStore on the same data counts at once.
  const std::vector<std::string> list = seenList();
  return std::find(list.begin(), list.end(), what) != list.end();
}

void PlayerSettingsStore::markSeen(std::string_view what) {
  // A ";" inside a name would split it in two when read back, and an empty name would be skipped
  // there, so neither is stored.
  if (what.empty() || what.find(';') != std::string_view::npos) return;
  std::vector<std::string> list = seenList();
  // Names stay unique, and marking one again writes nothing.
  if (std::find(list.begin(), list.end(), what) != list.end()) return;
  list.emplace_back(what);
  saveSeenList(list);
}

void PlayerSettingsStore::clearSeenFlags() {
  // Clears every flag in the entry, the lessons' included.
  saveSeenList({});
}
