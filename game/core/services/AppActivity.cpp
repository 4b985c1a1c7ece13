/*
 * Supplies the bridge for calls to the app's Java activity, creating and installing a desktop one
 * on first use if none is installed.
 */
#include "game/core/services/AppActivity.h"

#include <memory>
#include <utility>

#include "engine/base/Paths.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"

namespace vexlo {

namespace {
LeaderboardPresenter& presenter() {
  static LeaderboardPresenter current;
  return current;
}
}  // namespace

void setLeaderboardPresenter(LeaderboardPresenter value) {
  presenter() = std::move(value);
}

engine::JavaBridge& appActivityBridge() {
  if (engine::JavaBridge* bridge = engine::JavaBridge::installed()) return *bridge;
  auto desktop = std::make_unique<engine::DesktopJavaBridge>();
  std::shared_ptr<engine::DesktopActivity> activity = engine::DesktopActivity::define(
      *desktop, AppActivityClassName, engine::paths::dataDir() / "leaderboard.txt");
  // The presenter is looked up at each call, so one set after installation still takes effect;
  // with none set the answer is false.
  activity->setShowBoard([](const engine::DesktopLeaderboard& board, const std::string& id) {
    return presenter() && presenter()(board, id);
  });
  // The reference is taken before ownership moves; the object itself stays where it is.
  engine::JavaBridge& bridge = *desktop;
  engine::JavaBridge::install(std::move(desktop));
  return bridge;
}

}  // namespace vexlo
