// The player's settings and the seen flags, over a real key-value store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"

namespace {

namespace fs = std::filesystem;
// Shared by the stored data and by tests that write straight into the store, so a planted value
// deciphers properly and only its text is wrong.
const vexlo::XxteaKey kKey = *vexlo::saveKeyFromText("0123456789abcdef");

// Gives each test a real store file in a folder of its own, with `data` built on `*store`. Tests
// go through `data` or PlayerSettingsStore for normal use and through `store` to inspect or damage
// the enciphered entries; `log` collects what the settings code reports.
class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
      if (tag == "settings") log.emplace_back(message);
    });
    // Named after the running test, so tests do not share a file; a folder left by an interrupted
    // run is removed before use.
    dir =
        fs::temp_directory_path() /
        ("morvalen-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    reopen();
  }
  void TearDown() override {
    // `data` is built on `*store`, so it goes first, and both go before their folder is deleted.
    data.reset();
    store.reset();
    fs::remove_all(dir);
    // The sink captures `this`, so it must not outlive the fixture.
    engine::setLogSink({});
  }
  // A new launch over the same file.
  void reopen() {
    // The new store is constructed before the assignment destroys the old one, so a test that
    // expects its changes after a relaunch flushes them first.
    data.reset();
    store = std::make_unique<engine::KeyValueStore>(dir / "store.dat");
    data = std::make_unique<PlayerPersistentData_Morvalen>(*store, kKey);
    data->setupIndexes();
  }

  fs::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<PlayerPersistentData_Morvalen> data;
  std::vector<std::string> log;
};

TEST_F(PlayerSettingsTest, AFreshStoreHasTheDefaults) {
  EXPECT_EQ(PlayerSettingsStore(*data).load(), PlayerSettings{});
  EXPECT_EQ(PlayerSettings{}.musicVolume, 100);
  EXPECT_FALSE(PlayerSettings{}.muted);
  EXPECT_TRUE(log.empty()) << "nothing absent is damaged";
}

TEST_F(PlayerSettingsTest, EverySettingIsStoredAndReadBackAfterARelaunch) {
  PlayerSettings s;
  s.musicVolume = 30;
  s.soundVolume = 0;
  s.muted = true;
  s.fullscreen = true;
  s.windowScale = 3;
  PlayerSettingsStore(*data).save(s);
  data->putData("gold", "g12");
  ASSERT_TRUE(data->flush());
  reopen();
  EXPECT_EQ(PlayerSettingsStore(*data).load(), s);
  EXPECT_EQ(data->getData("gold"), "g12") << "beside the game's own entries";
  // Under storage keys of their own, in the stored (enciphered) form.
  EXPECT_EQ(store->get("s1"), vexlo::toStoredForm("m30", kKey));
}

// Each case saves a good set, overwrites one entry beneath `data`, and expects that field alone to
// return to its default.
TEST_F(PlayerSettingsTest, ADamagedValueFallsBackToItsDefaultAndSaysSoOnce) {
  struct Case {
    const char* storageKey;
    std::string plain;  // before enciphering; "" stores raw garbage
  };
  // A stored setting is a one-letter prefix and a number, so "m30" under s1 is a music volume of
  // 30. Each case breaks a different part of that form.
  const std::vector<Case> cases = {
      {"s1", "m150"},  // out of range
      {"s2", "s-5"},   // negative
      {"s3", "u2"},    // not a flag
      {"s4", "x1"},    // wrong prefix
      {"s5", "w3x"},   // not a number
      {"s1", ""},      // stored under another key: deciphers to garbage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.storageKey) + " " + c.plain);
    reopen();
    // Music volume 40 and muted true differ from the defaults 100 and false, so a fallback cannot
    // pass for the saved value.
    PlayerSettings good;
    good.musicVolume = 40;
    good.soundVolume = 60;
    good.muted = true;
    good.fullscreen = true;
    good.windowScale = 2;
    PlayerSettingsStore(*data).save(good);
    if (c.plain.empty())
      store->set(c.storageKey, vexlo::toStoredForm("m50, stored by another build",
                                                   *vexlo::saveKeyFromText("fedcba9876543210")));
    else
      store->set(c.storageKey, vexlo::toStoredForm(c.plain, kKey));
    // Cleared after the save, so only messages from the loads below are counted.
    log.clear();
    const PlayerSettings loaded = PlayerSettingsStore(*data).load();
    PlayerSettings expected = good;
    const PlayerSettings defaults;
    const std::string key = c.storageKey;
    if (key == "s1") expected.musicVolume = defaults.musicVolume;
    if (key == "s2") expected.soundVolume = defaults.soundVolume;
    if (key == "s3") expected.muted = defaults.muted;
    if (key == "s4") expected.fullscreen = defaults.fullscreen;
    if (key == "s5") expected.windowScale = defaults.windowScale;
    EXPECT_EQ(loaded, expected) << "only the damaged one falls back";
    // Repaired in the store: the next load reads the default quietly.
    EXPECT_EQ(PlayerSettingsStore(*data).load(), expected);
    // Puts the repaired entry in the file; otherwise the relaunch could meet the damaged one
    // again.
    ASSERT_TRUE(data->flush());
    reopen();
    EXPECT_EQ(PlayerSettingsStore(*data).load(), expected) << "and after a relaunch";
    // Three loads ran since the clear: the first reports and repairs, the other two find a valid
    // value.
    EXPECT_EQ(log.size(), 1u) << "said once";
  }
}

TEST_F(PlayerSettingsTest, SeenFlagsAreKeptUntilClearedAllAtOnce) {
  PlayerSettingsStore settings(*data);
  EXPECT_FALSE(settings.isSeen(PlayerSettingsStore::kTutorial));
  settings.markSeen(PlayerSettingsStore::kTutorial);
  settings.markSeen("hazardRoom");
  settings.markSeen("hazardRoom");
  // The semicolon ends each name in the stored list, so accepting this one would make it read back
  // as two flags, "a" and "b".
  settings.markSeen("a;b");  // not a name
  ASSERT_TRUE(data->flush());
  reopen();
  PlayerSettingsStore again(*data);
  EXPECT_TRUE(again.isSeen(PlayerSettingsStore::kTutorial));
  EXPECT_TRUE(again.isSeen("hazardRoom"));
  EXPECT_FALSE(again.isSeen("a"));
  // An n, then each name closed by a semicolon in the order marked; hazardRoom, marked twice,
  // appears once.
  EXPECT_EQ(data->getData("seen"), "ntutorial;hazardRoom;");
  again.clearSeenFlags();
  EXPECT_FALSE(again.isSeen(PlayerSettingsStore::kTutorial));
  EXPECT_FALSE(again.isSeen("hazardRoom"));
  // Damaged flags are read as none seen: everything is taught again.
  store->set("s6", vexlo::toStoredForm("garbage", kKey));
  EXPECT_FALSE(again.isSeen(PlayerSettingsStore::kTutorial));
}

}  // namespace
