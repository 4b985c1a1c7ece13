/*
 * Hands out the installed Java bridge, building and installing a desktop one if there is none.
 */
#include "game/core/AppActivity.h"

#include <memory>

#include "engine/base/Paths.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"

namespace vexlo {

engine::JavaBridge& appActivityBridge() {
  if (engine::JavaBridge* bridge = engine::JavaBridge::installed()) return *bridge;
  auto desktop = std::make_unique<engine::DesktopJavaBridge>();
  engine::DesktopActivity::define(*desktop, AppActivityClassName,
                                  engine::paths::dataDir() / "leaderboard.txt");
  // Bound before the move, which empties desktop; the object keeps its address under its new
  // owner.
  engine::JavaBridge& bridge = *desktop;
  engine::JavaBridge::install(std::move(desktop));
  return bridge;
}

}  // namespace vexlo
