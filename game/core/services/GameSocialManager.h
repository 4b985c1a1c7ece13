#pragma once
// Facebook login and app invites and the Play Games leaderboard, each one call
// of a static method of the app's Java activity. The Java side reports login
// results through two native methods, which only raise flags; update() turns
// them into events on the main thread.
#include <atomic>
#include <string>

#include "game/core/Event.h"

namespace engine {
class JavaBridge;
}

namespace vexlo {

// Set by the native methods (any thread), tested and cleared by update().
extern std::atomic<bool> loginToFacebookSuccess_trigger;
extern std::atomic<bool> loginToFacebookFailure_trigger;

class GameSocialManager {
 public:
  // Over appActivityBridge() (looked up at every call).
  GameSocialManager();
  // Over a given bridge, which must outlive the manager.
  explicit GameSocialManager(engine::JavaBridge& bridge);

  Event<void()> onLoginToFacebookSuccess;
  Event<void()> onLoginToFacebookFailure;

  // A method the activity lacks makes a call do nothing; the queries then
  // answer true.
  void loginToFacebook();
  bool isLoggedInToFacebook();
  bool canShowFacebookAppInvite();
  void facebookAppInvite(std::string appLink, std::string previewImageUrl);
  bool isConnectedToGMS();
  void connectToGMS();
  void showGMSLeaderBoard(std::string leaderboardId);
  void addScoreGMSLeaderBoard(std::string leaderboardId, int score);
  // One finished run for the local board of best runs. Only the desktop
  // activity has this method; elsewhere the call does nothing.
  struct RunReport {
    int kills = 0;
    int floor = 0;     // the highest floor reached
    std::string seed;  // empty when it has none
    bool won = false;  // she found the target and left the building
    int seconds = -1;  // the run's length; negative when unknown
    int gold = -1;     // the gold it earned; negative when unknown
  };
  void addRunGMSLeaderBoard(std::string leaderboardId, const RunReport& run);
  // Off while a run that is not the player's plays (one watched from the
  // shared board): scores and runs then go on no board.
  void setRecordsRuns(bool on) { recordsRuns_ = on; }
  bool recordsRuns() const { return recordsRuns_; }

  // Fires the login events raised since the last update: success first.
  void update(float dt);

 private:
  engine::JavaBridge& bridge();
  void bindNativeMethods();

  engine::JavaBridge* bridge_ = nullptr;
  bool recordsRuns_ = true;
};

}  // namespace vexlo

// The activity's native methods, by the JNI naming rule: (JNIEnv*, jclass).
extern "C" __attribute__((visibility("default"))) void
Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess(void* env, void* cls);
extern "C" __attribute__((visibility("default"))) void
Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure(void* env, void* cls);
