#include "game/core/services/GameSettings.h"

#include "engine/base/Log.h"
#include "engine/platform/WindowControl.h"
#include "engine/scene/KeyCode.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"
#include "game/persistence/PlayerPersistentData.h"

namespace vexlo {

static_assert(GameSettings::kMuteKey == engine::kKeyA + ('m' - 'a'));

GameSettings::GameSettings(GameEngine& owner) : engine(owner) {
  keyToken = engine.onKeyPressed.registerObserver([this](int code) {
    if (code == kMuteKey) toggleMute();
  });
}

GameSettings::~GameSettings() {
  if (engine::WindowControl* window = engine::WindowControl::current()) window->onFullscreenToggled = nullptr;
}

void GameSettings::load(PlayerPersistentData* data) {
  if (loaded || !data) return;
  loaded = true;
  settings = PlayerSettingsStore(*data).load();
  engine::logDebug("settings", "music " + std::to_string(settings.musicVolume) + " %, sound " +
                                   std::to_string(settings.soundVolume) + " %" +
                                   (settings.muted ? ", muted" : "") +
                                   (settings.fullscreen ? ", full screen" : "") + ", window scale " +
                                   std::to_string(settings.windowScale));
  applyAudio();
  applyWindow();
}

void GameSettings::change(const PlayerSettings& changed) {
  const PlayerSettings before = settings;
  settings = changed;
  if (before.musicVolume != settings.musicVolume || before.soundVolume != settings.soundVolume ||
      before.muted != settings.muted)
    applyAudio();
  if (before.fullscreen != settings.fullscreen || before.windowScale != settings.windowScale) applyWindow();
  store();
  onChanged();
}

void GameSettings::toggleMute() {
  PlayerSettings changed = settings;
  changed.muted = !changed.muted;
  engine::logInfo("settings", changed.muted ? "muted" : "unmuted");
  change(changed);
}

void GameSettings::showTutorialAgain() {
  if (PlayerPersistentData* data = engine.getPlayerData()) {
    PlayerSettingsStore(*data).clearSeenFlags();
    data->flush();
  }
  engine::logInfo("settings", "the tutorial will be shown again");
  onChanged();
}

void GameSettings::store() {
  PlayerPersistentData* data = engine.getPlayerData();
  if (!data) return;
  PlayerSettingsStore(*data).save(settings);
  if (!data->flush()) engine::logWarning("settings", "the settings could not be saved");
}

void GameSettings::applyAudio() {
  if (GameSoundManager* sound = engine.getSoundManager())
    sound->setLevels(settings.musicVolume, settings.soundVolume, settings.muted);
}

void GameSettings::applyWindow() {
  engine::WindowControl* window = engine::WindowControl::current();
  if (!window) return;
  // F11 changes the setting as the settings window would.
  window->onFullscreenToggled = [this](bool on) {
    if (on == settings.fullscreen) return;
    settings.fullscreen = on;
    store();
    onChanged();
  };
  if (window->hasWindowScale() && settings.windowScale > 0 && window->windowScale() != settings.windowScale)
    window->setWindowScale(settings.windowScale);
  if (window->isFullscreen() != settings.fullscreen) window->setFullscreen(settings.fullscreen);
}

int GameSettings::maxWindowScale() {
  engine::WindowControl* window = engine::WindowControl::current();
  return window && window->hasWindowScale() ? window->maxWindowScale() : 0;
}

int GameSettings::currentWindowScale() {
  engine::WindowControl* window = engine::WindowControl::current();
  return window && window->hasWindowScale() && !window->isFullscreen() ? window->windowScale() : 0;
}

}  // namespace vexlo
