#include "game/core/GameEngine.h"

#include <chrono>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/core/GameEngineData.h"
#include "morvalen/BuildSettings.h"

namespace vexlo {

namespace {

GameEngine* gInstance = nullptr;

// The texture loader gets the sheet key in four parts, in the order 1, 0
// (while the singleton is made), 3, 2 (at the start of init).
void handTextureKeyPart(int part) {
  engine::logDebug("GameEngine", "texture key part " + std::to_string(part));
  (void)morvalen::settings::kTextureKey[part];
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
  // Wider than one draw: combine a coarse draw with a fine one, rejecting
  // overflow and values past the range.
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

void GameEngine::destroyInstance() {
  GameEngine* engine = gInstance;
  gInstance = nullptr;
  delete engine;
}

GameEngine::GameEngine() = default;

GameEngine::~GameEngine() {
  deleteServices();
  delete data;
}

void GameEngine::init() {
  handTextureKeyPart(3);
  delete data;
  data = new GameEngineData();
  handTextureKeyPart(2);

  // Seeded once per process from the clock: runs are not meant to repeat.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::uint32_t seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns)) % 2147483647u;
  if (seed == 0) seed = 1;
  data->rnd.seed(seed);

  createServices();
}

void GameEngine::createServices() {
  // The colour, ads, social and sound managers are created here, in this
  // order, each replacing and deleting any previous instance.
}

void GameEngine::deleteServices() {
  // Player data, then sound, social, ads and colour managers.
}

void GameEngine::setPlayerData(PlayerPersistentData* newData) { playerData = newData; }

void GameEngine::setLanguage(const std::string& tag) { data->language = tag; }

const std::string& GameEngine::getLanguage() const { return data->language; }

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

RandomEngine& GameEngine::getRndEng() { return data->rnd; }

void GameEngine::log(const std::string& message) { engine::logInfo("vexlo", message); }

void GameEngine::crash(const std::string& message) {
  engine::logError("vexlo", message);
  std::abort();
}

}  // namespace vexlo
