#pragma once
// The player's settings as the running game applies them: the volumes and
// mute reach the sound manager (and through it the audio engine), full
// screen and the window's scale reach the window. Loaded from the stored
// data at the first start of the main menu, stored (and flushed) on every
// change. M mutes and unmutes anywhere; F11 (the window's own key) is
// remembered as the full-screen setting.
#include <memory>

#include "game/core/Event.h"
#include "game/persistence/PlayerSettings.h"

namespace vexlo {

class GameEngine;
class PlayerPersistentData;

class GameSettings {
 public:
  explicit GameSettings(GameEngine& engine);
  ~GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  // Reads the stored settings (the first time only: later calls keep what
  // is in memory) and applies every one of them.
  void load(PlayerPersistentData* data);
  bool isLoaded() const { return loaded; }
  const PlayerSettings& get() const { return settings; }
  // Applies what changed, stores the settings and flushes the store.
  void change(const PlayerSettings& changed);
  void toggleMute();
  // "Show the tutorial again": every seen flag is forgotten (stored).
  void showTutorialAgain();

  // The volumes and mute to the sound manager.
  void applyAudio();
  // Full screen and the scale to the open window, where there is one.
  void applyWindow();
  // Where the window can be scaled: the largest scale that fits, else 0.
  static int maxWindowScale();
  // The scale the window has now (0 when sized by hand or in full screen).
  static int currentWindowScale();

  // After every change, from the settings window or a key.
  Event<void()> onChanged;

  static constexpr int kMuteKey = 40 + ('m' - 'a');  // engine::kKeyA + 12

 private:
  void store();

  GameEngine& engine;
  PlayerSettings settings;
  bool loaded = false;
  std::shared_ptr<void> keyToken;
};

}  // namespace vexlo
