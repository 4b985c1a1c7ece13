#include "game/core/services/GameAdsManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/java/JavaBridge.h"
#include "game/core/services/AppActivity.h"

namespace vexlo {

namespace {
// The request made every ten seconds of play names these: made before the
// first frame, not in one.
const std::string kAdsClass = AppActivityClassName;
const std::string kRequestLoadAds = "requestLoadAds";
const std::string kNoArguments = "()V";
}  // namespace

GameAdsManager::GameAdsManager() = default;

GameAdsManager::GameAdsManager(engine::JavaBridge& bridge) : bridge_(&bridge) {}

engine::JavaBridge& GameAdsManager::bridge() {
  // Resolved at each call, so constructing the manager installs no bridge.
  return bridge_ != nullptr ? *bridge_ : appActivityBridge();
}

void GameAdsManager::initLate() {}

void GameAdsManager::update(float dt) {
  timer_ += dt;
  if (timer_ > 10.0f) {
    timer_ = 0.0f;
    engine::logDebug("ads", "requestLoadAds");
    bridge().callStaticVoid(kAdsClass, kRequestLoadAds, kNoArguments);
  }
}

bool GameAdsManager::showImageAd() {
  // A call that yields no value counts as no ad shown.
  return bridge().callStaticBoolean(AppActivityClassName, "showImageAd", "()Z").value_or(false);
}

bool GameAdsManager::showVideoAd() {
  return bridge().callStaticBoolean(AppActivityClassName, "showVideoAd", "()Z").value_or(false);
}

}  // namespace vexlo
