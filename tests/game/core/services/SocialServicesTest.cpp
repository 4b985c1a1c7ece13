// The social and ads services over a bridge that records every call: the
// activity's methods and descriptors, the answers when a method is missing,
// the login flags and the ad timer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/platform/java/JavaBridge.h"
#include "game/core/services/AppActivity.h"
#include "game/core/services/GameAdsManager.h"
#include "game/core/services/GameSocialManager.h"

namespace {

using engine::JavaArgument;

// Tests the services without a JVM: a recording bridge turns each call it accepts into one line of
// text and answers queries from a map, so a test can compare whole call sequences. Login reports
// run the opposite way: the exported native functions set global flags, and the social service's
// update turns these into observer callbacks. The ads service is driven by frame times alone. The
// last test passes no bridge and checks what the services do with the one they install themselves.
std::string describe(const std::vector<JavaArgument>& args) {
  std::string out;
  for (const auto& a : args) {
    // The space goes before each argument, so a call without arguments ends at its descriptor,
    // while "board" and 42 give " board 42".
    out += " ";
    if (const auto* s = std::get_if<std::string>(&a))
      out += *s;
    else
      out += std::to_string(std::get<std::int32_t>(a));
  }
  return out;
}

// Answers every call with the answer set for its name, unless the method is
// declared missing; records "name descriptor args" for every call found.
class RecordingBridge : public engine::JavaBridge {
 public:
  bool callStaticVoid(const std::string& cls, const std::string& name, const std::string& descriptor,
                      const std::vector<JavaArgument>& args) override {
    return record(cls, name, descriptor, args);
  }
  std::optional<bool> callStaticBoolean(const std::string& cls, const std::string& name,
                                        const std::string& descriptor,
                                        const std::vector<JavaArgument>& args) override {
    // An empty optional means the method was not found, which the services must tell apart from a
    // Java answer of false.
    if (!record(cls, name, descriptor, args)) return std::nullopt;
    // A name with no answer set is inserted as false by the map.
    return answers[name];
  }
  bool bindNativeMethod(const std::string& cls, const std::string& name, const std::string& descriptor,
                        engine::JavaNativeMethod method) override {
    // Name and descriptor are joined without a separator, as in "loginToFacebookSuccess()V" after
    // the class name and a dot; lookups must build the same key.
    natives[cls + "." + name + descriptor] = method;
    return true;
  }

  std::vector<std::string> calls;
  std::set<std::string> missing;
  std::map<std::string, bool> answers;
  std::map<std::string, engine::JavaNativeMethod> natives;

 private:
  bool record(const std::string& cls, const std::string& name, const std::string& descriptor,
              const std::vector<JavaArgument>& args) {
    // A wrong class name counts as a missing method, so comparing the recorded calls also checks
    // the class without printing it.
    if (cls != vexlo::AppActivityClassName || missing.count(name)) return false;
    calls.push_back(name + " " + descriptor + describe(args));
    return true;
  }
};

// Every test gets a fresh bridge and log, but the login flags and the log settings are global and
// have to be set and restored around it.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flags outlive any service. A test that sets them without an update, as the one on
    // exported names does, would otherwise fire callbacks in the next test.
    vexlo::loginToFacebookSuccess_trigger = false;
    vexlo::loginToFacebookFailure_trigger = false;
    engine::setLogVerbose(true);
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
      log.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    engine::setLogSink({});
    engine::setLogVerbose(false);
  }
  RecordingBridge bridge;
  std::vector<std::string> log;
};

TEST_F(ServicesTest, EveryOperationCallsItsMethodWithItsDescriptor) {
  vexlo::GameSocialManager social(bridge);
  vexlo::GameAdsManager ads(bridge);
  // False is the telling answer for the three social queries, because they return true when the
  // method is missing.
  for (const char* name :
       {"isLoggedInToFacebook", "isAppInviteDialogCanShow", "isConnectedToGms", "showImageAd", "showVideoAd"})
    bridge.answers[name] = false;
  social.loginToFacebook();
  EXPECT_FALSE(social.isLoggedInToFacebook());
  EXPECT_FALSE(social.canShowFacebookAppInvite());
  social.facebookAppInvite("https://app.link/x", "https://pic/y.png");
  EXPECT_FALSE(social.isConnectedToGMS());
  social.connectToGMS();
  social.showGMSLeaderBoard("board");
  social.addScoreGMSLeaderBoard("board", 42);
  EXPECT_FALSE(ads.showImageAd());
  EXPECT_FALSE(ads.showVideoAd());
  const std::vector<std::string> expected = {
      "loginToFacebook ()V",
      "isLoggedInToFacebook ()Z",
      "isAppInviteDialogCanShow ()Z",
      "showAppInviteDialog (Ljava/lang/String;Ljava/lang/String;)V https://app.link/x https://pic/y.png",
      "isConnectedToGms ()Z",
      "connectToGms ()V",
      "showGmsLeaderboard (Ljava/lang/String;)V board",
      "sendScoreToGmsLeaderboard (Ljava/lang/String;I)V board 42",
      "showImageAd ()Z",
      "showVideoAd ()Z",
  };
  EXPECT_EQ(bridge.calls, expected);
}

// The counterpart with true answers. For the two ads this is the telling case, since a missing
// method gives false there.
TEST_F(ServicesTest, QueriesReturnTheJavaAnswer) {
  vexlo::GameSocialManager social(bridge);
  vexlo::GameAdsManager ads(bridge);
  for (const char* name :
       {"isLoggedInToFacebook", "isAppInviteDialogCanShow", "isConnectedToGms", "showImageAd", "showVideoAd"})
    bridge.answers[name] = true;
  EXPECT_TRUE(social.isLoggedInToFacebook());
  EXPECT_TRUE(social.canShowFacebookAppInvite());
  EXPECT_TRUE(social.isConnectedToGMS());
  EXPECT_TRUE(ads.showImageAd());
  EXPECT_TRUE(ads.showVideoAd());
}

TEST_F(ServicesTest, MissingMethodsGiveTheStatedAnswers) {
  vexlo::GameSocialManager social(bridge);
  vexlo::GameAdsManager ads(bridge);
  bridge.missing = {"loginToFacebook",
                    "isLoggedInToFacebook",
                    "isAppInviteDialogCanShow",
                    "showAppInviteDialog",
                    "isConnectedToGms",
                    "connectToGms",
                    "showGmsLeaderboard",
                    "sendScoreToGmsLeaderboard",
                    "requestLoadAds",
                    "showImageAd",
                    "showVideoAd"};
  social.loginToFacebook();
  EXPECT_TRUE(social.isLoggedInToFacebook());
  EXPECT_TRUE(social.canShowFacebookAppInvite());
  social.facebookAppInvite("a", "b");
  EXPECT_TRUE(social.isConnectedToGMS());
  social.connectToGMS();
  social.showGMSLeaderBoard("board");
  social.addScoreGMSLeaderBoard("board", 1);
  // 700 frames are about 11.7 s, so the timer does run out and its request meets a missing method
  // too.
  for (int i = 0; i < 700; ++i) ads.update(1.0f / 60.0f);
  EXPECT_FALSE(ads.showImageAd());
  EXPECT_FALSE(ads.showVideoAd());
  EXPECT_TRUE(bridge.calls.empty());
}

// connectToGms is missing here and still leaves its line, so the message cannot depend on the call
// succeeding. The exact count of two also means that constructing the service logs nothing with
// this bridge.
TEST_F(ServicesTest, SocialOperationsLogTheJavaMethodFirst) {
  vexlo::GameSocialManager social(bridge);
  bridge.missing = {"connectToGms"};
  social.connectToGMS();
  social.addScoreGMSLeaderBoard("board", 3);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("connectToGms"), std::string::npos);
  EXPECT_NE(log[1].find("sendScoreToGmsLeaderboard"), std::string::npos);
}

TEST_F(ServicesTest, TheNativeMethodsAreBoundByTheirNames) {
  vexlo::GameSocialManager social(bridge);
  const std::string prefix = std::string(vexlo::AppActivityClassName) + ".";
  // A binding that was never made reads as a null pointer from the map and fails the comparison.
  EXPECT_EQ(bridge.natives[prefix + "loginToFacebookSuccess()V"],
            &Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess);
  EXPECT_EQ(bridge.natives[prefix + "loginToFacebookFailure()V"],
            &Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure);
}

TEST_F(ServicesTest, TheNativeMethodsAreExportedUnderTheirJniNames) {
  using Native = void (*)(void*, void*);
  // The lookup by name works only while the functions have C linkage and are visible in the
  // program's dynamic symbol table.
  auto success = reinterpret_cast<Native>(
      dlsym(RTLD_DEFAULT, "Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess"));
  auto failure = reinterpret_cast<Native>(
      dlsym(RTLD_DEFAULT, "Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure"));
  ASSERT_NE(success, nullptr);
  ASSERT_NE(failure, nullptr);
  // Null is passed for the JNI environment and the class, so the functions must work without using
  // either.
  success(nullptr, nullptr);
  EXPECT_TRUE(vexlo::loginToFacebookSuccess_trigger);
  // Checked between the two calls to show that a success leaves the failure flag alone.
  EXPECT_FALSE(vexlo::loginToFacebookFailure_trigger);
  failure(nullptr, nullptr);
  EXPECT_TRUE(vexlo::loginToFacebookFailure_trigger);
}

// Collects the callbacks in the order they fire. They capture this object's address, so it must
// not be copied or moved while registered.
struct LoginObserver {
  explicit LoginObserver(vexlo::GameSocialManager& social) {
    tokens.push_back(
        social.onLoginToFacebookSuccess.registerObserver([this] { fired.push_back("success"); }));
    tokens.push_back(
        social.onLoginToFacebookFailure.registerObserver([this] { fired.push_back("failure"); }));
  }
  std::vector<std::string> fired;
  // Declared after the list of fired names, so the tokens are destroyed before the list the
  // callbacks write to.
  std::vector<std::shared_ptr<void>> tokens;
};

TEST_F(ServicesTest, TwoLoginReportsBeforeAFrameFireOnce) {
  vexlo::GameSocialManager social(bridge);
  LoginObserver observer(social);
  Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess(nullptr, nullptr);
  Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess(nullptr, nullptr);
  EXPECT_TRUE(observer.fired.empty());  // nothing before the frame
  social.update(1.0f / 60.0f);
  EXPECT_EQ(observer.fired, std::vector<std::string>{"success"});
  // The first update must have cleared the flag, or this one would fire again.
  social.update(1.0f / 60.0f);
  EXPECT_EQ(observer.fired.size(), 1u);
  EXPECT_NE(std::find(log.begin(), log.end(), "social: Morvalen onLoginToFacebook_success"), log.end());
}

TEST_F(ServicesTest, SuccessFiresBeforeFailureInTheSameFrame) {
  vexlo::GameSocialManager social(bridge);
  LoginObserver observer(social);
  // Reported in the reverse of the expected order: two flags keep no record of which came first.
  Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure(nullptr, nullptr);
  Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookSuccess(nullptr, nullptr);
  // A frame time of zero still delivers, so delivery does not depend on elapsed time.
  social.update(0.0f);
  EXPECT_EQ(observer.fired, (std::vector<std::string>{"success", "failure"}));
  EXPECT_NE(std::find(log.begin(), log.end(), "social: Morvalen onLoginToFacebook_failure"), log.end());
}

TEST_F(ServicesTest, AReportBeforeTheServiceExistsWaitsForItsFirstUpdate) {
  std::thread javaThread(
      [] { Java_com_vexlo_Morvalen_cpp_AppActivity_loginToFacebookFailure(nullptr, nullptr); });
  javaThread.join();
  // Constructing the service must leave a flag that is already set untouched, or the early report
  // would be lost.
  vexlo::GameSocialManager social(bridge);
  LoginObserver observer(social);
  social.update(0.016f);
  EXPECT_EQ(observer.fired, std::vector<std::string>{"failure"});
}

TEST_F(ServicesTest, AdsAreRequestedInTheFrameTheTimerFirstExceedsTenSeconds) {
  vexlo::GameAdsManager ads(bridge);
  const float dt = 1.0f / 60.0f;
  // The frame in which the accumulated frame time first exceeds 10 s.
  float sum = 0.0f;
  // 1/60 has no exact float value, so the crossing frame is found by the same repeated addition
  // rather than by division; rounding decides between 600 and 601.
  int expectedFrame = 0;
  while (sum <= 10.0f) {
    sum += dt;
    ++expectedFrame;
  }
  ASSERT_GE(expectedFrame, 600);
  ASSERT_LE(expectedFrame, 601);
  std::vector<int> requestFrames;
  for (int frame = 1; frame <= 3 * expectedFrame; ++frame) {
    ads.update(dt);
    if (!bridge.calls.empty()) {
      EXPECT_EQ(bridge.calls.back(), "requestLoadAds ()V");
      requestFrames.push_back(frame);
      // Emptied after each hit so that a later frame counts only if it makes a request of its own.
      bridge.calls.clear();
    }
  }
  // The timer restarts from 0 in the requesting frame: every later request
  // comes the same number of frames after the previous one.
  EXPECT_EQ(requestFrames, (std::vector<int>{expectedFrame, 2 * expectedFrame, 3 * expectedFrame}));
}

TEST_F(ServicesTest, TheExcessOverTenSecondsIsDropped) {
  vexlo::GameAdsManager ads(bridge);
  ads.update(10.0f);
  EXPECT_TRUE(bridge.calls.empty());  // exactly 10 s is not more than 10 s
  ads.update(9.5f);                   // 19.5 s: one request, the 9.5 s over are dropped
  EXPECT_EQ(bridge.calls.size(), 1u);
  // Had the 9.5 s been carried over, the timer would stand at 19.4 s and request here.
  ads.update(9.9f);
  EXPECT_EQ(bridge.calls.size(), 1u);
  // 9.9 s and 0.2 s make 10.1 s since the last request, which is over the limit.
  ads.update(0.2f);
  EXPECT_EQ(bridge.calls.size(), 2u);
}

TEST_F(ServicesTest, InitLateDoesNothing) {
  vexlo::GameAdsManager ads(bridge);
  ads.initLate();
  EXPECT_TRUE(bridge.calls.empty());
}

}  // namespace

namespace {

// Without an installed bridge the services use the desktop activity.
TEST(DesktopServices, ADesktopGameHasALocalLeaderboardAndFreeAds) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "morvalen-social-desktop";
  // Scores left by an earlier run would change the file compared at the end.
  fs::remove_all(dir);
  engine::paths::setDataDir(dir);
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  // The default constructors install a desktop bridge only when none is present, so another test's
  // bridge must not remain.
  ASSERT_EQ(engine::JavaBridge::installed(), nullptr);
  // This test has no fixture to reset the flag, and a leftover failure would blur the count below.
  vexlo::loginToFacebookFailure_trigger = false;
  {
    vexlo::GameSocialManager social;
    vexlo::GameAdsManager ads;
    EXPECT_NE(engine::JavaBridge::installed(), nullptr);
    EXPECT_TRUE(ads.showImageAd());
    EXPECT_TRUE(ads.showVideoAd());
    EXPECT_FALSE(social.canShowFacebookAppInvite());
    // A real answer of false, unlike the true given for a missing method.
    EXPECT_FALSE(social.isLoggedInToFacebook());
    ASSERT_TRUE(social.isConnectedToGMS());
    social.addScoreGMSLeaderBoard("kills", 17);
    // The lower score must not replace the 17: the file ends with one line for this board.
    social.addScoreGMSLeaderBoard("kills", 9);
    social.showGMSLeaderBoard("kills");

    int failures = 0;
    auto token = social.onLoginToFacebookFailure.registerObserver([&] { ++failures; });
    social.loginToFacebook();
    // The desktop login ends in failure, and that too is delivered only through an update.
    social.update(0.016f);
    EXPECT_EQ(failures, 1);
  }
  EXPECT_EQ(engine::readFile(dir / "leaderboard.txt"), std::optional<std::string>("kills\t17\n"));
  // Uninstalled after the inner scope has destroyed both services, so that later tests again start
  // without a bridge.
  engine::JavaBridge::install(nullptr);
  engine::setLogSink({});
  fs::remove_all(dir);
}

}  // namespace
