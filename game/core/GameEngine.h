#pragma once
// The engine singleton: owns the services, the player's stored data and the
// current and next scene, re-fires input as events, drives every frame and
// draws the gameplay random numbers.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/core/Event.h"
#include "game/core/GameTouch.h"
#include "game/core/RandomEngine.h"
#include "game/core/RunSeeds.h"

class GameApp;

namespace vexlo {

class GameScene;
class GameColorManager;
class GameAdsManager;
class GameSocialManager;
class GameSoundManager;
class GameSettings;
class PlayerPersistentData;
class GameEngineData;

class GameEngine {
 public:
  // Creates the singleton on first call (handing the texture key on the way).
  static GameEngine* instance();
  // The singleton if it exists; never creates it (destructors, shutdown).
  static GameEngine* existing();
  // Deletes the singleton, if any, and forgets it.
  static void destroyInstance();

  // Creates the application object the engine runs; returns 0.
  int run();
  void init();
  // Loads the sprite sheet through the colour grading; records the first scene.
  // A missing or broken sheet, frame description or font is recorded in
  // getStartError(), and the game does not start.
  void initLate();
  const std::string& getStartError() const;
  // One frame; dt is the clamped frame time in seconds.
  void update(float dt);

  // Immediate before any scene runs; otherwise deferred to the next update
  // (the same one when called from inside a frame update).
  void changeScene(std::shared_ptr<GameScene> scene);
  std::shared_ptr<GameScene> getCurrentScene();

  GameColorManager* getColorManager() { return colorManager; }
  GameAdsManager* getAdsManager() { return adsManager; }
  GameSocialManager* getSocialManager() { return socialManager; }
  GameSoundManager* getSoundManager() { return soundManager; }
  GameSettings* getSettings() { return settings; }

  // The window lost or regained the focus (the application's background
  // and foreground). Unfocused, the music and the effects fade out, and the
  // current context pauses itself (a run opens its pause window) or else the
  // scene stands still under a small "Paused" until the focus is back. The
  // frames go on, so the window is always painted.
  void setFocused(bool focused);
  bool isFocused() const;
  // A paused world: the colour grading's transitions and the music's fades
  // wait, the music is ducked to silence and held, the effects playing now
  // wait; released, everything goes on where it was.
  void setWorldHeld(bool held);
  bool isWorldHeld() const;
  // While set, the back key calls this instead of firing onBackKey: a pause
  // window keeps the key from the windows it covers.
  std::function<void()> backKeyOverride;
  // The back key as the root node hands it on: the override, else onBackKey.
  void backKey();

  // Takes ownership; the previously held data is deleted.
  void setPlayerData(PlayerPersistentData* data);
  PlayerPersistentData* getPlayerData() { return playerData; }

  void setLanguage(const std::string& tag);
  const std::string& getLanguage() const;

  // A float in [a, b] (b itself can come out, rarely).
  float getRandom_u_f(float a, float b);
  // An integer in a .. b, both ends included, returned as a float.
  float getRandom_u_i(int a, int b);
  RandomEngine& getRndEng();

  // The program is quitting: the running context saves what leaving it
  // would (a run: gold, items, the kill record), then the store is flushed
  // once. False when the store could not be written.
  bool saveOnQuit();
  // Run seeds. fixSeed (the --seed option) fixes every run of this process
  // and reseeds the engine's random engine and lrand48 at once.
  void fixSeed(std::uint32_t seed);
  RunSeeds& getRunSeeds() { return runSeeds; }
  // Starts a run on its seed: the engine's random engine and lrand48 are
  // seeded from it (the run's building is generated from it too), and
  // "run seed N" is logged, so any run can be played again.
  void beginRun(std::uint32_t seed);
  // The seed of the run being played, or of the last one; nullopt before any.
  std::optional<std::uint32_t> getRunSeed() const { return runSeeds.current(); }

  void log(const std::string& message);
  // The one fatal path: log, a blocking "ERROR" message box, abort.
  [[noreturn]] void crash(const std::string& message);

  std::function<void()> launchCallback;

  Event<void(int)> onKeyPressed;
  Event<void(int)> onKeyReleased;
  Event<void()> onBackKey;
  Event<void(GameTouch)> onTouchBegan;
  Event<void(GameTouch)> onTouchMoved;
  Event<void(GameTouch)> onTouchEnded;
  Event<void(float)> onUpdate;

 private:
  GameEngine();
  ~GameEngine();
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;

  friend class ::GameApp;

  // A scene is running (or the application has asked the engine to run the
  // first one), so scene changes are deferred from here on.
  bool sceneIsRunning() const;
  // Unfocused: the context pauses itself, or the scene is frozen under "Paused".
  void pauseForFocusLoss();
  void createServices();
  void deleteServices();

  // Owned (plain owning pointers: the engine singleton is their one owner).
  GameColorManager* colorManager = nullptr;
  GameAdsManager* adsManager = nullptr;
  GameSocialManager* socialManager = nullptr;
  GameSoundManager* soundManager = nullptr;
  GameSettings* settings = nullptr;
  PlayerPersistentData* playerData = nullptr;
  GameEngineData* data = nullptr;
  RunSeeds runSeeds;
};

}  // namespace vexlo
