#pragma once
// The player's entries in the engine's key-value store. Logical entry names
// map to short storage keys (filled by setupIndexes); every value is kept in
// its enciphered stored form (StoredForm.h).
#include <map>
#include <string>

#include "game/persistence/Xxtea.h"

namespace engine {
class KeyValueStore;
}

namespace vexlo {

class PlayerPersistentData {
 public:
  // Over the game's store (engine::KeyValueStore::shared()) with the
  // configured save key.
  PlayerPersistentData();
  // Over another store, for tools and tests.
  PlayerPersistentData(engine::KeyValueStore& store, const XxteaKey& key);
  virtual ~PlayerPersistentData();
  PlayerPersistentData(const PlayerPersistentData&) = delete;
  PlayerPersistentData& operator=(const PlayerPersistentData&) = delete;

  virtual void setupIndexes() = 0;

  // Writes `value` under the storage key of `name`; does not flush. A name
  // without a row gets an empty storage key.
  void putData(const std::string& name, const std::string& value);
  // The plain value of `name`; "" when the entry is absent or empty.
  std::string getData(const std::string& name);
  // Writes the store out; false when that failed (the store logs why).
  bool flush();

  engine::KeyValueStore& store() { return *store_; }

 protected:
  std::map<std::string, std::string> indexes;

 private:
  engine::KeyValueStore* store_;
  XxteaKey key_;
};

}  // namespace vexlo
