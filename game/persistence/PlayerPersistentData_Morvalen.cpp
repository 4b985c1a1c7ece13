/*
 * Keeps the game's progress as short prefixed texts in the key-value store. Gold and death disks
 * are loaded into members and written back by the commit, while the kill record, inventory, daily
 * date and lessons go to the store at each call. The setters only put values; the commit is what
 * flushes them. setupIndexes() has to run before entries are read or written, since it supplies
 * their storage keys.
 */
#include "game/persistence/PlayerPersistentData_Morvalen.h"

#include <algorithm>

#include <boost/lexical_cast.hpp>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/persistence/PlayerSettings.h"

void PlayerPersistentData_Morvalen::setupIndexes() {
  // Stored values are found by these keys, so changing one orphans what players have saved, and
  // giving two names the same key makes them overwrite each other.
  indexes["version"] = "1";
  indexes["gold"] = "2";
  indexes["deathDisks"] = "3";
  indexes["inventory"] = "4";
  indexes["killRecord"] = "5";
  indexes["dailyPlayed"] = "21";
  addSettingsIndexes(indexes);
}

// Because 0 also stands for unreadable text, a caller that must tell the two apart has to check
// the digits itself, as PlayerSettingsStore::readNumber does.
int PlayerPersistentData_Morvalen::readStoredNumber(std::string_view text) {
  int value = 0;
  if (!boost::conversion::try_lexical_convert(text.data(), text.size(), value)) return 0;
  return value;
}

int PlayerPersistentData_Morvalen::readCount(std::string_view text, bool* repaired) {
  int value = 0;
  if (boost::conversion::try_lexical_convert(text.data(), text.size(), value) && value >= 0) return value;
  if (repaired) *repaired = true;
  // Digits past the int range: as many as a count can hold.
  const std::string_view digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
  // Tells a number too large for int from text that is none: "99999999999" gives kMaxCount, while
  // "-5" and "12x" give 0. The text is not empty where text[0] is read, as `number` is tested
  // first.
  const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
  return number && text[0] != '-' ? kMaxCount : 0;
}

int PlayerPersistentData_Morvalen::addToCount(int count, int more) {
  // Widened before adding, so the sum cannot overflow: 2147483647 + 1 is held at 2147483647, and 5
  // + (-8) gives 0.
  const long long sum = static_cast<long long>(count) + more;
  return static_cast<int>(std::clamp<long long>(sum, 0, kMaxCount));
}

// The prefix characters ("dd", "g", "k") are skipped without being compared.
void PlayerPersistentData_Morvalen::loadPersistentData() {
  std::string repairs;
  // The count after the entry's prefix (skipped, not compared); an absent
  // entry is 0.
  auto load = [&](const char* name, const std::string& prefix, const char* what) {
    const std::string text = getData(name);
    if (text.empty()) return 0;
    // Text no longer than its prefix has no digits to read: "dd" is repaired to "dd0". Longer text
    // is judged by readCount, so "g-5" becomes "g0".
    bool repaired = text.size() <= prefix.size();
    const int value = repaired ? 0 : readCount(std::string_view(text).substr(prefix.size()), &repaired);
    if (repaired) {
      repairs += std::string(repairs.empty() ? "" : ", ") + what + " \"" + engine::logSafeText(text) +
                 "\" as " + std::to_string(value);
      putData(name, prefix + std::to_string(value));
    }
    return value;
  };
  deathDisks = load("deathDisks", "dd", "death disks");
  gold = load("gold", "g", "gold");
  // Called for its repair alone; the value is dropped because getKillRecord() reads the store each
  // time.
  load("killRecord", "k", "kill record");
  if (!repairs.empty()) engine::logWarning("data", "repaired stored " + repairs);
}

bool PlayerPersistentData_Morvalen::commitAllPersistentData() {
  // Only these two live in members and need putting here. The flush also writes out what the other
  // setters have put since the last one.
  putData("deathDisks", "dd" + std::to_string(deathDisks));
  putData("gold", "g" + std::to_string(gold));
  return flush();
}

std::string PlayerPersistentData_Morvalen::getDailyPlayed() {
  std::string date = getData("dailyPlayed");
  // Only a date as written below is one; anything else is no day.
  const bool valid = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                     std::all_of(date.begin(), date.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  return valid ? date : std::string();
}

void PlayerPersistentData_Morvalen::setDailyPlayed(const std::string& date) {
  putData("dailyPlayed", date);
}

// The settings' seen flags, so that "Show the tutorial again" forgets them too.
bool PlayerPersistentData_Morvalen::isLessonSeen(const std::string& name) {
  // The prefix keeps lesson names apart from other flags in the same list.
  return PlayerSettingsStore(*this).isSeen("lesson." + name);
}

void PlayerPersistentData_Morvalen::setLessonSeen(const std::string& name) {
  PlayerSettingsStore(*this).markSeen("lesson." + name);
}

void PlayerPersistentData_Morvalen::forgetLessons() {
  PlayerSettingsStore(*this).clearSeenFlags();
}

int PlayerPersistentData_Morvalen::getKillRecord() {
  const std::string record = getData("killRecord");
  if (record.size() < 2) return 0;
  return readCount(std::string_view(record).substr(1), nullptr);
}

bool PlayerPersistentData_Morvalen::setNewZombieKillRecord(int count) {
  // An equal count is no new record, so the store is left untouched.
  if (getKillRecord() >= count) return false;
  putData("killRecord", "k" + std::to_string(count));
  return true;
}

vexlo::InventoryDocument PlayerPersistentData_Morvalen::loadInventoryDocument() {
  const std::string text = getData("inventory");
  if (text.empty()) return {};
  std::optional<vexlo::InventoryDocument> document = vexlo::InventoryDocument::parse(text);
  if (!document) {
    putData("inventory", "");
    return {};
  }
  return std::move(*document);
}

void PlayerPersistentData_Morvalen::saveInventoryDocument(const vexlo::InventoryDocument& document) {
  putData("inventory", document.print());
}
