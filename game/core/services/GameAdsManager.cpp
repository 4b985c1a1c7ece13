/*
 * Passes ad requests to the app's Java activity, through the bridge given at construction or else
 * the shared one, and asks for ads to be loaded at intervals.
 */
#include "game/core/services/GameAdsManager.h"

#include "engine/base/Log.h"
#include "engine/platform/java/JavaBridge.h"
#include "game/core/services/AppActivity.h"

namespace vexlo {

GameAdsManager::GameAdsManager() = default;

GameAdsManager::GameAdsManager(engine::JavaBridge& bridge) : bridge_(&bridge) {}

engine::JavaBridge& GameAdsManager::bridge() {
  // Resolved at each call, so constructing the manager installs no bridge.
  return bridge_ != nullptr ? *bridge_ : appActivityBridge();
}

void GameAdsManager::initLate() {}

void GameAdsManager::update(float dt) {
  timer_ += dt;
  // The time must exceed 10, and any excess is dropped when the timer restarts.
  if (timer_ > 10.0f) {
    timer_ = 0.0f;
    engine::logDebug("ads", "requestLoadAds");
    bridge().callStaticVoid(AppActivityClassName, "requestLoadAds", "()V");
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
