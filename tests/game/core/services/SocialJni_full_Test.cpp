// The services against the activity in a real JVM: every method of the
// interface, by its descriptor, with real Java strings and answers, and the
// login results reported from a Java thread.
#include "ActivityJvm.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/core/services/GameAdsManager.h"
#include "game/core/services/GameSocialManager.h"

namespace {

// Runs the social and ads services through the JNI bridge into a Java activity that records its
// calls as lines of text, which takeCalls reads back and empties. Static boolean fields on the
// Java side choose the answers and the login outcome. Login results travel the other way and reach
// the C++ observers when the social service is updated.
class ActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes first because takeCalls uses the JNI environment without a null check; a fatal
    // failure in SetUp also keeps the test body from running.
    ASSERT_NE(activity_jvm::vm(), nullptr);
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    // The JVM and the activity's record outlive a single test, so lines left by an earlier one are
    // drained here.
    activity_jvm::takeCalls();
  }
  void TearDown() override { engine::setLogSink({}); }
};

TEST_F(ActivityTest, EveryOperationReachesItsJavaMethod) {
  vexlo::GameSocialManager social;
  vexlo::GameAdsManager ads;
  social.loginToFacebook();
  social.isLoggedInToFacebook();
  social.canShowFacebookAppInvite();
  // The bytes c3 a9 are one accented letter in UTF-8, so the text must survive the trip to Java
  // and back.
  social.facebookAppInvite("https://fb.me/morvalen", "https://example.invalid/p\xc3\xa9.png");
  social.isConnectedToGMS();
  social.connectToGMS();
  social.showGMSLeaderBoard("CgkIboard");
  social.addScoreGMSLeaderBoard("CgkIboard", 123);
  // 601 frames of 1/60 s come to just over ten seconds, enough for exactly one requestLoadAds
  // line.
  for (int i = 0; i < 601; ++i) ads.update(1.0f / 60.0f);
  ads.showImageAd();
  activity_jvm::setFlag("videoAd", true);
  ads.showVideoAd();
  EXPECT_EQ(activity_jvm::takeCalls(),
            "loginToFacebook\n"
            "isLoggedInToFacebook\n"
            "isAppInviteDialogCanShow\n"
            "showAppInviteDialog https://fb.me/morvalen https://example.invalid/p\xc3\xa9.png\n"
            "isConnectedToGms\n"
            "connectToGms\n"
            "showGmsLeaderboard CgkIboard\n"
            "sendScoreToGmsLeaderboard CgkIboard 123\n"
            "requestLoadAds\n"
            "showImageAd\n"
            "showVideoAd\n");
}

TEST_F(ActivityTest, QueriesReturnWhatJavaAnswers) {
  vexlo::GameSocialManager social;
  vexlo::GameAdsManager ads;
  // Both answers are tried, so a query that returned a constant would fail in one of the rounds.
  for (const bool answer : {true, false}) {
    for (const char* field : {"loggedIn", "inviteCanShow", "connected", "imageAd", "videoAd"})
      activity_jvm::setFlag(field, answer);
    EXPECT_EQ(social.isLoggedInToFacebook(), answer);
    EXPECT_EQ(social.canShowFacebookAppInvite(), answer);
    EXPECT_EQ(social.isConnectedToGMS(), answer);
    EXPECT_EQ(ads.showImageAd(), answer);
    EXPECT_EQ(ads.showVideoAd(), answer);  // without a video ad Java throws: cleared, answered false
  }
  EXPECT_FALSE(activity_jvm::env()->ExceptionCheck());
}

TEST_F(ActivityTest, LoginResultsFromAJavaThreadFireInTheNextUpdate) {
  vexlo::GameSocialManager social;
  std::vector<std::string> fired;
  auto a = social.onLoginToFacebookSuccess.registerObserver([&] { fired.push_back("success"); });
  auto b = social.onLoginToFacebookFailure.registerObserver([&] { fired.push_back("failure"); });

  activity_jvm::setFlag("loginSucceeds", true);
  social.loginToFacebook();
  // Two successes before one update must give a single callback.
  social.loginToFacebook();
  EXPECT_TRUE(fired.empty());
  social.update(0.016f);
  EXPECT_EQ(fired, std::vector<std::string>{"success"});

  activity_jvm::setFlag("loginSucceeds", false);
  social.loginToFacebook();
  activity_jvm::setFlag("loginSucceeds", true);
  social.loginToFacebook();
  social.update(0.016f);
  // The first entry is from the earlier update. In the second, the failure was reported first but
  // is delivered last.
  EXPECT_EQ(fired, (std::vector<std::string>{"success", "success", "failure"}));
}

}  // namespace
