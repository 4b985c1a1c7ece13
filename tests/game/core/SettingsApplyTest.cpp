// The player's settings reach what they set: the audio engine's levels and
// the window, from the stored data at the start and on every change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/WindowControl.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSettings.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/PlayerSettings.h"
#include "tests/game/persistence/ScratchStore.h"

namespace {

using vexlo::GameEngine;

// Runs one settings object through a whole session against a silent audio engine and a headless
// window. Values are first written to a scratch store, then loaded by the game's settings object,
// which must pass them on to the audio levels and the window. Later changes come by mute key, by a
// whole replaced struct and by the window's fullscreen callback. A second store opened on the same
// file then shows what was saved.
TEST(GameSettings, StoredSettingsAreAppliedAtTheStartAndEveryChangeIsAppliedAndStored) {
  engine::AudioEngine::Options quiet;
  quiet.output = engine::AudioEngine::Output::Silent;
  engine::AudioEngine::configureShared(quiet);
  engine::Director::instance().reset();
  engine::HeadlessBackend window;
  std::string error;
  ASSERT_TRUE(window.open("test", {}, &error)) << error;
  // Nothing below hands the window to the settings, so the current one has to be this backend for
  // the later checks to mean anything.
  ASSERT_EQ(engine::WindowControl::current(), &window);

  ScratchStore scratch;
  engine::KeyValueStore& store = scratch.openFolder("morvalen-settings-apply");
  const vexlo::XxteaKey key = ScratchStore::key();
  {
    PlayerPersistentData_Morvalen before(store, key);
    before.setupIndexes();
    PlayerSettings stored;
    // The two volumes differ so that swapped music and effects levels would fail the checks.
    stored.musicVolume = 30;
    stored.soundVolume = 70;
    stored.fullscreen = true;
    stored.windowScale = 3;
    PlayerSettingsStore(before).save(stored);
    ASSERT_TRUE(before.flush());
  }
  PlayerPersistentData_Morvalen* data = &scratch.handOver();
  GameEngine* game = GameEngine::instance();
  vexlo::GameSettings* settings = game->getSettings();
  ASSERT_NE(settings, nullptr);
  settings->load(data);

  engine::AudioEngine& audio = engine::AudioEngine::shared();
  // Volumes are stored as percentages and applied as fractions: 30 becomes 0.3.
  EXPECT_FLOAT_EQ(audio.musicLevel(), 0.3f);
  EXPECT_FLOAT_EQ(audio.effectsLevel(), 0.7f);
  EXPECT_TRUE(window.isFullscreen());
  EXPECT_EQ(window.windowScale(), 3);

  // M mutes: both levels at 0, and the setting is stored.
  game->onKeyPressed(vexlo::GameSettings::kMuteKey);
  EXPECT_TRUE(settings->get().muted);
  EXPECT_FLOAT_EQ(audio.musicLevel(), 0.0f);
  EXPECT_FLOAT_EQ(audio.effectsLevel(), 0.0f);
  game->onKeyPressed(vexlo::GameSettings::kMuteKey);
  EXPECT_FLOAT_EQ(audio.musicLevel(), 0.3f) << "unmuted: the volume as it was";

  PlayerSettings changed = settings->get();
  changed.muted = true;
  changed.soundVolume = 20;
  changed.fullscreen = false;
  changed.windowScale = 2;
  settings->change(changed);
  EXPECT_FALSE(window.isFullscreen());
  EXPECT_EQ(window.windowScale(), 2);
  // F11 is remembered as the setting.
  ASSERT_TRUE(window.onFullscreenToggled);
  // The callback is called by hand here. The last change stored false, so a true setting
  // afterwards can only come from this call.
  window.setFullscreen(true);
  window.onFullscreenToggled(true);
  EXPECT_TRUE(settings->get().fullscreen);

  // What a relaunch reads (the store was flushed on every change).
  {
    // The first store is still open, so this one sees only what has already reached the file.
    engine::KeyValueStore reopened(scratch.dir / "store.dat");
    PlayerPersistentData_Morvalen after(reopened, key);
    after.setupIndexes();
    const PlayerSettings read = PlayerSettingsStore(after).load();
    EXPECT_TRUE(read.muted);
    EXPECT_EQ(read.soundVolume, 20);
    EXPECT_EQ(read.windowScale, 2);
    EXPECT_TRUE(read.fullscreen);
  }

  // "Show the tutorial again" clears the seen flags in the store.
  PlayerSettingsStore(*data).markSeen(PlayerSettingsStore::kTutorial);
  settings->showTutorialAgain();
  EXPECT_FALSE(PlayerSettingsStore(*data).isSeen(PlayerSettingsStore::kTutorial));

  scratch.closeStore();
  // The game and the director are shared across the process, so neither may carry state into the
  // next test.
  GameEngine::destroyInstance();
  window.close();
  engine::Director::instance().reset();
}

}  // namespace
