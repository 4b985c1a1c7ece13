#pragma once
// The app's Java activity, whose static methods the social and ads services
// call. Where no bridge has been installed (the desktop game), the first use
// installs the desktop one: a local leaderboard in the data folder, no ad
// network, no app invites.
#include "engine/platform/java/JavaBridge.h"

namespace vexlo {

inline constexpr const char* AppActivityClassName = "com/vexlo/Morvalen/cpp/AppActivity";

// The installed bridge, or the desktop bridge installed now.
engine::JavaBridge& appActivityBridge();

}  // namespace vexlo
