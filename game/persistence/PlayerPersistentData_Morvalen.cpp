#include "game/persistence/PlayerPersistentData_Morvalen.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include "game/persistence/PlayerSettings.h"

void PlayerPersistentData_Morvalen::setupIndexes() {
  indexes["version"] = "1";
  indexes["gold"] = "2";
  indexes["deathDisks"] = "3";
  indexes["inventory"] = "4";
  indexes["killRecord"] = "5";
  indexes["dailyPlayed"] = "21";
  addSettingsIndexes(indexes);
}

int PlayerPersistentData_Morvalen::readStoredNumber(std::string_view text) {
  int value = 0;
  if (!boost::conversion::try_lexical_convert(text.data(), text.size(), value)) return 0;
  return value;
}

// The prefix characters ("dd", "g", "k") are skipped without being compared.
void PlayerPersistentData_Morvalen::loadPersistentData() {
  const std::string disks = getData("deathDisks");
  deathDisks = disks.size() >= 3 ? readStoredNumber(std::string_view(disks).substr(2)) : 0;
  const std::string goldText = getData("gold");
  gold = goldText.size() >= 2 ? readStoredNumber(std::string_view(goldText).substr(1)) : 0;
}

bool PlayerPersistentData_Morvalen::commitAllPersistentData() {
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
  return readStoredNumber(std::string_view(record).substr(1));
}

bool PlayerPersistentData_Morvalen::setNewZombieKillRecord(int count) {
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
