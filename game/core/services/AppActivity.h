#pragma once
// The app's Java activity, whose static methods the social and ads services
// call. Where no bridge has been installed (the desktop game), the first use
// installs the desktop one: a local leaderboard in the data folder, no ad
// network, no app invites.
#include <functional>
#include <string>

#include "engine/platform/java/JavaBridge.h"

namespace engine {
class DesktopLeaderboard;
}

namespace vexlo {

inline constexpr const char* AppActivityClassName = "com/vexlo/Morvalen/cpp/AppActivity";

// The installed bridge, or the desktop bridge installed now.
engine::JavaBridge& appActivityBridge();

// How the desktop activity shows its leaderboard: set by the game to open its
// own window over the running scene (false when it cannot). Without one the
// desktop falls back to a message box.
using LeaderboardPresenter =
    std::function<bool(const engine::DesktopLeaderboard& board, const std::string& leaderboardId)>;
void setLeaderboardPresenter(LeaderboardPresenter presenter);

}  // namespace vexlo
