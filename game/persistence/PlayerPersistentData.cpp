/*
 * Moves player values between plain text and the key-value store: a name picks its storage key in
 * indexes, and the value is enciphered on the way in and deciphered on the way out. The
 * constructors leave indexes empty, so setupIndexes must run before the first putData or getData.
 */
#include "game/persistence/PlayerPersistentData.h"

#include "engine/storage/KeyValueStore.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"

namespace vexlo {

PlayerPersistentData::PlayerPersistentData()
    : PlayerPersistentData(engine::KeyValueStore::shared(), configuredSaveKey()) {}

PlayerPersistentData::PlayerPersistentData(engine::KeyValueStore& store, const XxteaKey& key)
    : store_(&store), key_(key) {}

PlayerPersistentData::~PlayerPersistentData() = default;

void PlayerPersistentData::putData(const std::string& name, const std::string& value) {
  store_->set(indexes[name], toStoredForm(value, key_));
}

std::string PlayerPersistentData::getData(const std::string& name) {
  const std::string stored = store_->get(indexes[name]);
  if (stored.empty()) return {};
  return fromStoredForm(stored, key_);
}

bool PlayerPersistentData::flush() {
  return store_->flush();
}

}  // namespace vexlo
