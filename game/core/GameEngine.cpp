#include "game/core/GameEngine.h"
#include "engine/base/Rand48.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/base/Fatal.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/GameApp.h"
#include "game/core/GameContext.h"
#include "game/core/GameEngineData.h"
#include "game/core/GameFont.h"
#include "game/core/GameScene.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/grading/GameColorManagerData.h"
#include "game/core/services/GameAdsManager.h"
#include "game/core/services/GameSettings.h"
#include "game/core/services/GameSocialManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameTextLabel.h"
#include "game/persistence/PlayerPersistentData.h"
#include "morvalen/BuildSettings.h"

namespace vexlo {

namespace {

GameEngine* gInstance = nullptr;

constexpr float kSceneTransitionSeconds = 0.5f;
const char kSheetTexture[] = "sprites/sprites.pvr.ccz";
const char kSheetFrames[] = "sprites/sprites.plist";

// The texture loader gets the sheet key in four parts, in the order 1, 0
// (while the singleton is made), 3, 2 (at the start of init).
void handTextureKeyPart(int part) {
  engine::TextureCache::shared().setKeyPart(part, morvalen::settings::kTextureKey[part]);
}

// Uniform integer in 0 .. range over the engine, as the standard library's
// uniform integer distribution draws it; written out so the numbers do not
// depend on which library the game is built with.
std::uint32_t drawUniform(RandomEngine& eng, std::uint32_t range) {
  constexpr std::uint32_t kEngineRange = RandomEngine::max() - RandomEngine::min();  // 2147483645
  if (range < kEngineRange) {
    const std::uint32_t buckets = range + 1;
    const std::uint32_t scaling = kEngineRange / buckets;
    const std::uint32_t past = buckets * scaling;
    std::uint32_t v;
    do v = eng() - RandomEngine::min();
    while (v >= past);
    return v / scaling;
  }
  if (range == kEngineRange) return eng() - RandomEngine::min();
  // Wider than one draw: a coarse draw plus a fine one, rejecting overflow
  // and values past the range.
  constexpr std::uint32_t kEngineBuckets = kEngineRange + 1;
  std::uint32_t result, coarse;
  do {
    coarse = kEngineBuckets * drawUniform(eng, range / kEngineBuckets);
    result = coarse + (eng() - RandomEngine::min());
  } while (result > range || result < coarse);
  return result;
}

}  // namespace

GameEngine* GameEngine::instance() {
  if (!gInstance) {
    handTextureKeyPart(1);
    gInstance = new GameEngine();
    handTextureKeyPart(0);
    gInstance->init();
  }
  return gInstance;
}

GameEngine* GameEngine::existing() {
  return gInstance;
}

void GameEngine::destroyInstance() {
  // Forgotten only once deleted: destructors of scenes and contexts that run
  // meanwhile reach the dying singleton (its events still live) rather than
  // making a new one.
  delete gInstance;
  gInstance = nullptr;
}

GameEngine::GameEngine() = default;

GameEngine::~GameEngine() {
  deleteServices();
  // Scenes first, while the rest of the data still answers their destructors.
  data->nextScene.reset();
  data->currentScene.reset();
  data->sceneChangePending = false;
  delete data;
  data = nullptr;
}

int GameEngine::run() {
  GameApp::createApplication();
  return 0;
}

void GameEngine::init() {
  handTextureKeyPart(3);
  delete data;
  data = new GameEngineData();
  handTextureKeyPart(2);

  // Seeded from the clock, unless a fixed seed was asked for before (each
  // run reseeds it from its own seed, see beginRun).
  if (std::optional<std::uint32_t> fixed = runSeeds.fixed()) {
    data->rnd.seed(RunSeeds::engineState(*fixed));
  } else {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::uint32_t seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns)) % 2147483647u;
    if (seed == 0) seed = 1;
    data->rnd.seed(seed);
  }

  createServices();
}

void GameEngine::createServices() {
  // In this order; each replaces and deletes any previous instance.
  delete colorManager;
  colorManager = new GameColorManager();
  delete adsManager;
  adsManager = new GameAdsManager();
  delete socialManager;
  socialManager = new GameSocialManager();
  delete soundManager;
  soundManager = new GameSoundManager();
  delete settings;
  settings = new GameSettings(*this);
}

void GameEngine::deleteServices() {
  delete settings;
  settings = nullptr;
  delete playerData;
  playerData = nullptr;
  delete soundManager;
  soundManager = nullptr;
  delete socialManager;
  socialManager = nullptr;
  delete adsManager;
  adsManager = nullptr;
  delete colorManager;
  colorManager = nullptr;
}

void GameEngine::initLate() {
  // The sheet, its frame description and the font are what every screen is
  // made of: without them the game cannot be played, so it does not start.
  auto refuse = [this](std::string why) {
    if (data->startError.empty()) data->startError = std::move(why);
  };
  // Text is drawn with the pack's font on every machine; the system's fonts
  // stand in only when the pack has none.
  engine::FontLibrary::shared().setPackFont(
      engine::paths::asset(vexlo::assets::AssetCatalog::kFont).string());
  engine::TexturePtr sheet = engine::TextureCache::shared().load(kSheetTexture);
  if (!sheet) refuse("sprite sheet: " + engine::TextureCache::shared().lastError());
  if (colorManager && sheet) colorManager->getData()->setBaseTexture(sheet);
  engine::TexturePtr graded = colorManager ? colorManager->getData()->outputTarget : nullptr;
  if (graded) {
    graded->setFilter(engine::TextureFilter::Nearest);
    const int frames = engine::SpriteFrameCache::shared().addFramesFromFile(kSheetFrames, graded);
    engine::logDebug("GameEngine", "sprite frames registered: " + std::to_string(frames));
    if (frames < 0)
      refuse("frame description: " + engine::SpriteFrameCache::shared().lastError());
    else if (frames == 0)
      refuse(std::string("frame description: ") + kSheetFrames + " has no usable frames");
  } else {
    // Sprite look-ups fail quietly from here on ("Frame error:" lines).
    engine::logWarning("GameEngine", "no graded sprite sheet; no sprite frames registered");
  }
  if (std::string why; !engine::FontLibrary::shared().check(kGameFontFamily, &why)) refuse(why);
  // Stored data from a newer build is neither played nor written over.
  if (const std::string& why = engine::KeyValueStore::shared().refusal(); !why.empty()) refuse(why);
  if (adsManager) adsManager->initLate();
  if (GameApp* app = GameApp::current()) {
    app->setFirstScene(data->currentScene ? data->currentScene->getEngineScene() : nullptr);
  }
}

void GameEngine::update(float dt) {
  ++data->frames;
  if (engine::logTrace()) {
    char line[96];
    std::snprintf(line, sizeof line, "frame %llu dt %.4f", static_cast<unsigned long long>(data->frames),
                  static_cast<double>(dt));
    engine::logTraceLine("frame", line);
  }
  // A paused world's colour transitions wait, as its timers do.
  if (colorManager && !data->worldHeld && data->focusFrozenScene.expired()) colorManager->update(dt);
  if (adsManager) adsManager->update(dt);
  if (socialManager) socialManager->update(dt);
  if (soundManager) soundManager->update(dt);

  onUpdate(dt);
  // Held for the call: a scene change inside it must not destroy the scene
  // while it is still updating.
  if (std::shared_ptr<GameScene> scene = data->currentScene) scene->update(dt);

  if (data->sceneChangePending) {
    data->sceneChangePending = false;
    data->currentScene = std::move(data->nextScene);
    data->nextScene.reset();
    engine::Director::instance().replaceScene(data->currentScene->getEngineScene(), kSceneTransitionSeconds);
    engine::logDebug("GameEngine", "scene changed");
    if (std::shared_ptr<GameContext> context = data->currentScene->getGameContext()) context->init();
    // A scene that starts while the window is unfocused starts paused.
    if (!data->focused) {
      data->focusFrozenScene.reset();
      data->pausedLabel.reset();
      pauseForFocusLoss();
    }
  }
}

void GameEngine::setFocused(bool focused) {
  if (!data || focused == data->focused) return;
  data->focused = focused;
  if (soundManager) soundManager->setUnfocused(!focused);
  if (!focused) {
    engine::logDebug("GameEngine", "the window lost the focus");
    pauseForFocusLoss();
    return;
  }
  engine::logDebug("GameEngine", "the window has the focus again");
  if (std::shared_ptr<GameScene> frozen = data->focusFrozenScene.lock()) {
    if (data->pausedLabel) frozen->removeChild(data->pausedLabel);
    frozen->thaw();
  }
  data->focusFrozenScene.reset();
  data->pausedLabel.reset();
}

void GameEngine::pauseForFocusLoss() {
  std::shared_ptr<GameScene> scene = data->currentScene;
  if (!scene || !data->focusFrozenScene.expired()) return;
  std::shared_ptr<GameContext> context = scene->getGameContext();
  if (context && context->pauseOnFocusLoss()) return;
  // Anything else stands still as it is, with a word saying why.
  scene->freeze();
  data->focusFrozenScene = scene;
  auto label = GameTextLabel::create();
  label->setFontSize(12);
  label->setColor(255, 255, 255, 255);
  label->setString("Paused");
  const Size stage = scene->getStageSize();
  label->setPosition((stage.width - label->getSize().width) / 2.0f, stage.height - 24.0f);
  scene->addChild(label, 1000);
  data->pausedLabel = label;
}

bool GameEngine::isFocused() const {
  return !data || data->focused;
}

void GameEngine::setWorldHeld(bool held) {
  if (!data || held == data->worldHeld) return;
  data->worldHeld = held;
  if (soundManager) soundManager->setWorldHeld(held);
}

void GameEngine::backKey() {
  if (backKeyOverride) {
    // A copy: the override may clear itself.
    std::function<void()> handler = backKeyOverride;
    handler();
  } else {
    onBackKey();
  }
}

bool GameEngine::isWorldHeld() const {
  return data && data->worldHeld;
}

bool GameEngine::sceneIsRunning() const {
  return data->firstSceneStarted || engine::Director::instance().runningScene() != nullptr;
}

void GameEngine::changeScene(std::shared_ptr<GameScene> scene) {
  if (!scene) {
    engine::logError("GameEngine", "changeScene without a scene; staying in the current one");
    return;
  }
  if (!sceneIsRunning()) {
    data->currentScene = std::move(scene);
    return;
  }
  if (scene == data->currentScene && !data->sceneChangePending) {
    // Switching to the scene already on stage would stop its frames for good:
    // the engine does not replace a scene with itself.
    engine::logWarning("GameEngine", "changeScene to the running scene; nothing to do");
    return;
  }
  if (data->currentScene) {
    // The old root stops driving frames and gets one more update of its own,
    // which makes the switch unless the frame update under way makes it
    // first (the call may then still come in this frame; it must not run a
    // second frame update).
    engine::Node* rootNode = data->currentScene->getRoot()->getNode();
    rootNode->cancelScheduled();
    std::weak_ptr<engine::Node> weakRoot = rootNode->weak_from_this();
    rootNode->callAfter(0.0f, [weakRoot](float dt) {
      if (!gInstance || !gInstance->data || !gInstance->data->sceneChangePending) return;
      if (std::shared_ptr<engine::Node> root = weakRoot.lock()) root->update(dt);
    });
  }
  data->sceneChangePending = true;
  data->nextScene = std::move(scene);
}

std::shared_ptr<GameScene> GameEngine::getCurrentScene() {
  return data->currentScene;
}

void GameEngine::setPlayerData(PlayerPersistentData* newData) {
  if (newData == playerData) return;  // deleting it would leave us holding a dead object
  delete playerData;
  playerData = newData;
}

void GameEngine::setLanguage(const std::string& tag) {
  data->language = tag;
}

const std::string& GameEngine::getLanguage() const {
  return data->language;
}

float GameEngine::getRandom_u_f(float a, float b) {
  const std::uint32_t x = data->rnd();
  // 4.656613e-10f is exactly 2^-31; float(x - 1) rounds, so u can reach 1.
  const float u = static_cast<float>(x - 1u) * 4.656613e-10f;
  return u * (b - a) + a;
}

float GameEngine::getRandom_u_i(int a, int b) {
  if (b < a) std::swap(a, b);  // a reversed range would wrap to nearly every integer
  const std::uint32_t range = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
  const std::uint32_t v = drawUniform(data->rnd, range);
  return static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + v));
}

RandomEngine& GameEngine::getRndEng() {
  return data->rnd;
}

const std::string& GameEngine::getStartError() const {
  return data->startError;
}

bool GameEngine::saveOnQuit() {
  std::shared_ptr<GameContext> context = data->currentScene ? data->currentScene->getGameContext() : nullptr;
  if (context && context->saveOnQuit()) return true;
  if (!playerData) return true;  // nothing was read or changed yet
  const bool flushed = playerData->flush();
  if (!flushed) engine::logWarning("GameEngine", "the stored entries could not be saved before quitting");
  return flushed;
}

void GameEngine::fixSeed(std::uint32_t seed) {
  runSeeds.fix(seed);
  data->rnd.seed(RunSeeds::engineState(seed));
  engine::srand48(static_cast<long>(seed));
}

void GameEngine::beginRun(std::uint32_t seed) {
  runSeeds.setCurrent(seed);
  data->rnd.seed(RunSeeds::engineState(seed));
  engine::srand48(static_cast<long>(seed));
  engine::logInfo("game", "run seed " + std::to_string(seed));
}

void GameEngine::log(const std::string& message) {
  engine::logInfo("vexlo", message);
}

void GameEngine::crash(const std::string& message) {
  engine::fatal("ERROR", message);
}

}  // namespace vexlo
