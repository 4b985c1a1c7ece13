/*
 * Registers lambdas on the bridge that stand in for the activity's Java methods, so a call from
 * the game becomes a bridge lookup and then runs plain C++. The leaderboard lambdas share one
 * DesktopActivity through a captured shared_ptr; the others answer with constants, log lines or a
 * native callback. Scores and runs pass into the leaderboard member, which writes its own file.
 * The presenter is read at each call, so it may be set after define has returned.
 */
#include "engine/platform/java/DesktopActivity.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kBoolean = "()Z";

}  // namespace

DesktopActivity::DesktopActivity(std::filesystem::path leaderboardFile, ShowWindow showWindow)
    : leaderboard_(std::move(leaderboardFile)), showWindow_(std::move(showWindow)) {}

std::shared_ptr<DesktopActivity> DesktopActivity::define(DesktopJavaBridge& bridge, const std::string& cls,
                                                         std::filesystem::path leaderboardFile,
                                                         ShowWindow showWindow) {
  // The constructor is private, which std::make_shared could not reach, hence the plain new.
  std::shared_ptr<DesktopActivity> self(
      new DesktopActivity(std::move(leaderboardFile), std::move(showWindow)));
  // The login lambda is stored in the bridge it points to, so it needs no ownership; capturing the
  // bridge by pointer also avoids copying it.
  DesktopJavaBridge* b = &bridge;

  // Declaring only makes the two callbacks bindable, since bindNativeMethod refuses undeclared
  // names. Until the game binds one, calling it does nothing and returns false.
  bridge.declareNativeMethod(cls, "loginToFacebookSuccess", kVoid);
  bridge.declareNativeMethod(cls, "loginToFacebookFailure", kVoid);
  bridge.defineStaticMethod(cls, "loginToFacebook", kVoid, [b, cls](const std::vector<JavaArgument>&) {
    logInfo("java", "no Facebook on the desktop; login fails");
    // The failure callback runs inside the game's own loginToFacebook call, so the game's handler
    // has finished before that call returns.
    b->callNativeMethod(cls, "loginToFacebookFailure", kVoid);
    return false;
  });
  bridge.defineStaticMethod(cls, "isLoggedInToFacebook", kBoolean, [](const auto&) { return false; });
  bridge.defineStaticMethod(cls, "isAppInviteDialogCanShow", kBoolean, [](const auto&) { return false; });
  bridge.defineStaticMethod(cls, "showAppInviteDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
                            [](const auto&) {
                              logInfo("java", "no app invites on the desktop");
                              return false;
                            });

  bridge.defineStaticMethod(cls, "isConnectedToGms", kBoolean, [](const auto&) { return true; });
  bridge.defineStaticMethod(cls, "connectToGms", kVoid, [](const auto&) { return false; });
  bridge.defineStaticMethod(cls, "sendScoreToGmsLeaderboard", "(Ljava/lang/String;I)V",
                            [self](const std::vector<JavaArgument>& args) {
                              // The bridge checks the arguments against the descriptor before it
                              // runs a lambda, so the indexes and std::get types here follow the
                              // descriptor string and must change together with it.
                              self->leaderboard_.submit(std::get<std::string>(args[0]),
                                                        std::get<std::int32_t>(args[1]));
                              return false;
                            });
  // (id, kills, floor reached, seed, won 0 or 1, seconds, gold earned); a
  // negative time or gold is unknown.
  bridge.defineStaticMethod(cls, "sendRunToGmsLeaderboard", "(Ljava/lang/String;IILjava/lang/String;III)V",
                            [self](const std::vector<JavaArgument>& args) {
                              DesktopLeaderboard::Run run;
                              run.date = DesktopLeaderboard::currentDate();
                              run.kills = std::get<std::int32_t>(args[1]);
                              run.floor = std::get<std::int32_t>(args[2]);
                              run.seed = std::get<std::string>(args[3]);
                              run.won = std::get<std::int32_t>(args[4]) != 0;
                              // A value of -1 leaves the field empty, meaning unknown, while 0 is
                              // kept as a real length; gold follows the same rule.
                              if (const std::int32_t seconds = std::get<std::int32_t>(args[5]); seconds >= 0)
                                run.seconds = seconds;
                              if (const std::int32_t gold = std::get<std::int32_t>(args[6]); gold >= 0)
                                run.gold = gold;
                              self->leaderboard_.recordRun(std::get<std::string>(args[0]), std::move(run));
                              return false;
                            });
  bridge.defineStaticMethod(
      cls, "showGmsLeaderboard", "(Ljava/lang/String;)V", [self](const std::vector<JavaArgument>& args) {
        // The text covers the best score of each board; the id in args[0] reaches only the
        // presenter.
        const std::string text = self->leaderboard_.describe();
        logInfo("leaderboard", text);
        // A presenter that returns false falls through to the window, just as if none were set.
        if (self->showBoard_ && self->showBoard_(self->leaderboard_, std::get<std::string>(args[0])))
          return false;
        if (self->showWindow_) self->showWindow_("Leaderboard", text);
        return false;
      });

  bridge.defineStaticMethod(cls, "requestLoadAds", kVoid, [](const auto&) { return false; });
  bridge.defineStaticMethod(cls, "showImageAd", kBoolean, [](const auto&) { return true; });
  bridge.defineStaticMethod(cls, "showVideoAd", kBoolean, [](const auto&) { return true; });
  return self;
}

bool DesktopActivity::showMessageWindow(const std::string& title, const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
    return false;
  // Null when no window of this program has focus; SDL then shows the box without a parent.
  SDL_Window* window = SDL_GetKeyboardFocus();  // the game window, when it has focus
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window) != 0) {
    logWarning("java", std::string("cannot show the window: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
