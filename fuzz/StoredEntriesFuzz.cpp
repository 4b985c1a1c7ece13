// Reading stored entries and the inventory document from arbitrary bytes: as
// stored text (Base64, XXTEA) and as plain values (numbers, XML). Nothing may
// crash, and what is written must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/persistence/InventoryDocument.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"

namespace {

const vexlo::XxteaKey kKey = *vexlo::saveKeyFromText("fuzz-key-16bytes");

// Never flushed: the store stays in memory.
engine::KeyValueStore& store() {
  static engine::KeyValueStore s(std::filesystem::temp_directory_path() / "morvalen-fuzz-never-written.dat");
  return s;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);

  // The input as stored text.
  const std::string plain = vexlo::fromStoredForm(input, kKey);
  check(plain.find('\0') == std::string::npos);

  // The input as a plain value: stored and read back unchanged up to its first zero byte.
  const std::string cut = input.substr(0, input.find('\0'));
  check(vexlo::fromStoredForm(vexlo::toStoredForm(input, kKey), kKey) == cut);

  // The input as the inventory document, raw and after deciphering.
  if (auto document = vexlo::InventoryDocument::parse(input)) {
    check(vexlo::InventoryDocument::parse(document->print()).has_value());
  }
  (void)vexlo::InventoryDocument::parse(plain);

  // Every entry of the game read from the input, stored raw and as a plain value.
  PlayerPersistentData_Morvalen data(store(), kKey);
  data.setupIndexes();
  for (const char* key : {"2", "3", "4", "5"}) store().set(key, input);
  data.loadPersistentData();
  (void)data.getKillRecord();
  (void)data.loadInventoryDocument();
  for (const char* name : {"gold", "deathDisks", "inventory", "killRecord"}) data.putData(name, input);
  data.loadPersistentData();
  (void)data.getKillRecord();
  const vexlo::InventoryDocument inventory = data.loadInventoryDocument();
  (void)inventory;
  (void)PlayerPersistentData_Morvalen::readStoredNumber(input);
  return 0;
}
