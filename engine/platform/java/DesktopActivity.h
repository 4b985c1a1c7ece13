#pragma once
// The app's Java activity as a desktop game has it, defined on a
// DesktopJavaBridge under the activity's class name:
//   - Facebook: never logged in; a login attempt reports failure through the
//     activity's native "loginToFacebookFailure" (there is no Facebook here);
//     no app invites (no internet).
//   - Leaderboard: always "connected"; scores go to a local DesktopLeaderboard
//     that keeps the best of each board, and so do the runs the game reports
//     through the desktop's own "sendRunToGmsLeaderboard" (a phone's activity
//     has no such method, so the call does nothing there). Showing the board
//     hands it to the board presenter (the game's own window); without one, a
//     small window of the best scores opens when the display allows. The
//     scores are logged in any case.
//   - Ads: no ad network. Loading does nothing and showing an ad answers
//     true, as if one had been shown, so whatever an ad unlocks is free.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/java/DesktopJavaBridge.h"
#include "engine/platform/java/DesktopLeaderboard.h"

namespace engine {

class DesktopActivity {
 public:
  // Shows a title and a text to the player; returns false when it cannot.
  using ShowWindow = std::function<bool(const std::string& title, const std::string& text)>;
  // Shows the board the player asked for; returns false when it cannot.
  using ShowBoard = std::function<bool(const DesktopLeaderboard& board, const std::string& leaderboardId)>;

  // Defines the activity's methods on `bridge`. The returned object is kept
  // alive by the bridge's methods as well.
  static std::shared_ptr<DesktopActivity> define(DesktopJavaBridge& bridge, const std::string& className,
                                                 std::filesystem::path leaderboardFile,
                                                 ShowWindow showWindow = &showMessageWindow);

  DesktopLeaderboard& leaderboard() { return leaderboard_; }
  void setShowBoard(ShowBoard showBoard) { showBoard_ = std::move(showBoard); }

  // A modal message box through SDL, only when SDL's video runs on a real
  // display (never under the dummy or offscreen drivers).
  static bool showMessageWindow(const std::string& title, const std::string& text);

 private:
  DesktopActivity(std::filesystem::path leaderboardFile, ShowWindow showWindow);

  DesktopLeaderboard leaderboard_;
  ShowWindow showWindow_;
  ShowBoard showBoard_;
};

}  // namespace engine
