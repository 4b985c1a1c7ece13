#pragma once
// Stored data of a test's own: a fresh scratch folder, a store in it and the
// game's stored data on that store (the test key, indexes set up), handed to
// the engine. A fixture derives from it next to ::testing::Test, opens it in
// SetUp and finds dir, store and stored by name; the folder goes when the
// fixture does (or at closeStore()), after the fixture's own members.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/core/GameEngine.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"

class ScratchStore {
 public:
  ScratchStore() = default;
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;
  ~ScratchStore() { closeStore(); }

  // A new folder <temp>/<name>-XXXXXX with the store and the stored data in
  // it; the engine holds the stored data from now on.
  PlayerPersistentData_Morvalen& openStore(const std::string& name = "morvalen-test") {
    openFolder(name);
    return handOver();
  }
  // The first half: the folder and the store, for a test that writes to the
  // store before the game reads it.
  engine::KeyValueStore& openFolder(const std::string& name) {
    closeStore();
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    const char* made = mkdtemp(pattern.data());
    if (!made) ADD_FAILURE() << "no scratch folder " << pattern;
    dir = made ? made : pattern;
    store = std::make_unique<engine::KeyValueStore>(dir / "store.dat");
    return *store;
  }
  // The second half: the stored data on the store, handed to the engine.
  PlayerPersistentData_Morvalen& handOver() {
    stored = new PlayerPersistentData_Morvalen(*store, key());
    stored->setupIndexes();
    vexlo::GameEngine::instance()->setPlayerData(stored);
    return *stored;
  }
  // The key the stored data is written with.
  static vexlo::XxteaKey key() { return *vexlo::saveKeyFromText("0123456789abcdef"); }

  // Takes the stored data back from the engine (if it still holds it), then
  // drops the store and the folder; again, does nothing.
  void closeStore() {
    if (!store) return;
    vexlo::GameEngine* engine = vexlo::GameEngine::instance();
    if (engine->getPlayerData() == stored) engine->setPlayerData(nullptr);
    stored = nullptr;
    store.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  PlayerPersistentData_Morvalen* stored = nullptr;  // the engine's
};
