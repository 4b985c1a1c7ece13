#include "game/core/services/GameSocialManager.h"

#include "engine/base/Log.h"
#include "engine/platform/java/JavaBridge.h"
#include "game/core/services/AppActivity.h"

namespace vexlo {

// Each flag holds one bit, not a count: two success reports between two updates fire the success
// event once.
std::atomic<bool> loginToFacebookSuccess_trigger{false};
std::atomic<bool> loginToFacebookFailure_trigger{false};

namespace {
constexpr const char* kTag = "social";
}

GameSocialManager::GameSocialManager() {
  bindNativeMethods();
}

// bridge_ is set in the initialiser list, before the body runs, so the native methods are bound on
// the given bridge and not on the app's.
GameSocialManager::GameSocialManager(engine::JavaBridge& bridge) : bridge_(&bridge) {
  bindNativeMethods();
}

engine::JavaBridge& GameSocialManager::bridge() {
  return bridge_ != nullptr ? *bridge_ : appActivityBridge();
}

// A JVM that loaded the native library finds these by name already; binding
// them also serves a JVM embedded in this process and the desktop bridge.
void GameSocialManager::bindNativeMethods() {
  bridge().bindNativeMethod(AppActivityClassName, "loginToFacebookSuccess", "()V",
                            &Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess);
  bridge().bindNativeMethod(AppActivityClassName, "loginToFacebookFailure", "()V",
                            &Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure);
}

void GameSocialManager::loginToFacebook() {
  engine::logDebug(kTag, "loginToFacebook");
  bridge().callStaticVoid(AppActivityClassName, "loginToFacebook", "()V");
}

// The bridge returns an optional: a false from Java is passed on as false, and only a missing
// value becomes true.
bool GameSocialManager::isLoggedInToFacebook() {
  engine::logDebug(kTag, "isLoggedInToFacebook");
  return bridge().callStaticBoolean(AppActivityClassName, "isLoggedInToFacebook", "()Z").value_or(true);
}

bool GameSocialManager::canShowFacebookAppInvite() {
  engine::logDebug(kTag, "isAppInviteDialogCanShow");
  return bridge().callStaticBoolean(AppActivityClassName, "isAppInviteDialogCanShow", "()Z").value_or(true);
}

// The descriptor names two strings and a void result; the argument list must keep that number,
// order and type, since the compiler cannot check it against the Java method.
void GameSocialManager::facebookAppInvite(std::string appLink, std::string previewImageUrl) {
  engine::logDebug(kTag, "showAppInviteDialog");
  bridge().callStaticVoid(AppActivityClassName, "showAppInviteDialog",
                          "(Ljava/lang/String;Ljava/lang/String;)V",
                          {std::move(appLink), std::move(previewImageUrl)});
}

bool GameSocialManager::isConnectedToGMS() {
  engine::logDebug(kTag, "isConnectedToGms");
  return bridge().callStaticBoolean(AppActivityClassName, "isConnectedToGms", "()Z").value_or(true);
}

void GameSocialManager::connectToGMS() {
  engine::logDebug(kTag, "connectToGms");
  bridge().callStaticVoid(AppActivityClassName, "connectToGms", "()V");
}

void GameSocialManager::showGMSLeaderBoard(std::string leaderboardId) {
  engine::logDebug(kTag, "showGmsLeaderboard");
  bridge().callStaticVoid(AppActivityClassName, "showGmsLeaderboard", "(Ljava/lang/String;)V",
                          {std::move(leaderboardId)});
}

void GameSocialManager::addScoreGMSLeaderBoard(std::string leaderboardId, int score) {
  if (!recordsRuns_) return;
  engine::logDebug(kTag, "sendScoreToGmsLeaderboard");
  bridge().callStaticVoid(AppActivityClassName, "sendScoreToGmsLeaderboard", "(Ljava/lang/String;I)V",
                          {std::move(leaderboardId), score});
}

void GameSocialManager::addRunGMSLeaderBoard(std::string leaderboardId, const RunReport& run) {
  if (!recordsRuns_) return;
  engine::logDebug(kTag, "sendRunToGmsLeaderboard");
  bridge().callStaticVoid(AppActivityClassName, "sendRunToGmsLeaderboard",
                          "(Ljava/lang/String;IILjava/lang/String;III)V",
                          {std::move(leaderboardId), run.kills, run.floor, run.seed, run.won ? 1 : 0,
                           run.seconds, run.gold});
}

void GameSocialManager::update(float) {
  // exchange() tests and clears at once, so a report arriving meanwhile waits
  // for the next update instead of being lost.
  if (loginToFacebookSuccess_trigger.exchange(false)) {
    engine::logInfo(kTag, "Morvalen onLoginToFacebook_success");
    // The flag is already down when the handlers run, so a success reported from inside one is
    // kept for the next update, while a failure reported there is still seen by the test below.
    onLoginToFacebookSuccess();
  }
  if (loginToFacebookFailure_trigger.exchange(false)) {
    engine::logInfo(kTag, "Morvalen onLoginToFacebook_failure");
    onLoginToFacebookFailure();
  }
}

}  // namespace vexlo

// The C linkage comes from the declaration in the header; without that include the name would be
// mangled and the JVM could not find it by name.
void Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess(void*, void*) {
  vexlo::loginToFacebookSuccess_trigger = true;
}

void Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure(void*, void*) {
  vexlo::loginToFacebookFailure_trigger = true;
}
