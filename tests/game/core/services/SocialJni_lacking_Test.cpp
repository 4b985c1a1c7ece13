// The services against an activity in a real JVM that has none of the
// methods they call (missing, or with other parameters, result or staticness):
// the queries answer as stated and nothing reaches Java.
#include "ActivityJvm.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/core/services/GameAdsManager.h"
#include "game/core/services/GameSocialManager.h"

namespace {

TEST(LackingActivity, MethodsThatCannotBeFoundGiveTheStatedAnswers) {
  ASSERT_NE(activity_jvm::vm(), nullptr);
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  vexlo::GameSocialManager social;  // the class declares no natives: binding fails quietly
  vexlo::GameAdsManager ads;
  social.loginToFacebook();
  EXPECT_TRUE(social.isLoggedInToFacebook());
  EXPECT_TRUE(social.canShowFacebookAppInvite());
  social.facebookAppInvite("link", "picture");
  EXPECT_TRUE(social.isConnectedToGMS());
  social.connectToGMS();
  social.showGMSLeaderBoard("board");
  social.addScoreGMSLeaderBoard("board", 5);
  for (int i = 0; i < 700; ++i) ads.update(1.0f / 60.0f);
  EXPECT_FALSE(ads.showImageAd());
  EXPECT_FALSE(ads.showVideoAd());
  social.update(0.016f);
  EXPECT_FALSE(activity_jvm::env()->ExceptionCheck());
  EXPECT_EQ(activity_jvm::takeCalls(), "");
  engine::setLogSink({});
}

}  // namespace
