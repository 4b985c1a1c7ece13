// The camera's follow, snap and shake, and how it places the level's layers.
#include <gtest/gtest.h>

#include <vector>

#include "game/collision/CollisionManagerObject.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/objects/GameObject.h"

using vexlo::Vec2f;

namespace {

// Each test starts with a fresh level and a camera resting at the origin with empty bounds. The
// camera is given the level's address, so the level is declared first: members are destroyed in
// reverse order, and the camera goes before the level it points to.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level.init(nullptr, 3, 1);
    camera.init(&level, {0, 0}, {});
  }
  Level level;
  Camera camera;
};

// A 0.05 s frame covers half of what is left: 100, 50, 25, 12.5, 6.25, 3.125, 1.5625, 0.78. The
// eighth frame lands exactly on the target, so the position can be compared without a tolerance.
TEST_F(CameraTest, FollowsByHalvingAtTwentiethSecondsAndSnapsWithinAPixel) {
  camera.target = {100, 0};
  std::vector<float> steps;
  float last = 0;
  // The limit of 10 frames makes a camera that never arrives fail the checks below instead of
  // looping forever.
  for (int i = 0; i < 10 && camera.position != camera.target; ++i) {
    camera.update(0.05f);
    steps.push_back(camera.position.x - last);
    last = camera.position.x;
  }
  ASSERT_GE(steps.size(), 4u);
  EXPECT_FLOAT_EQ(steps[0], 50);
  EXPECT_FLOAT_EQ(steps[1], 25);
  EXPECT_FLOAT_EQ(steps[2], 12.5f);
  EXPECT_EQ(camera.position, camera.target);
  EXPECT_FALSE(camera.moving);
  EXPECT_EQ(camera.speed, 0);
  // Seven halvings leave 0.78 px, which the next frame snaps onto.
  EXPECT_EQ(steps.size(), 8u);
}

TEST_F(CameraTest, ALongFrameArrivesWithoutOvershooting) {
  // At the rate of the test above, 0.1 s is just enough for the whole distance. At 0.5 s the same
  // rate would carry the camera far past the target unless the step is capped.
  for (float dt : {0.1f, 0.5f}) {
    camera.init(&level, {0, 0}, {});
    camera.target = {100, -40};
    camera.update(dt);
    EXPECT_FLOAT_EQ(camera.position.x, 100) << dt;
    EXPECT_FLOAT_EQ(camera.position.y, -40) << dt;
  }
}

TEST_F(CameraTest, LayersCentreThePositionFromInitOn) {
  // Set before init to show that init replaces it: without a scene the layers land at the plain
  // negated position, with no half view added. That is why the size is set again before the
  // refresh.
  camera.viewSize = vexlo::Size(240, 350);
  camera.init(&level, {500, 300}, {});  // no scene: the view has no size
  EXPECT_EQ(level.floorLayer->getPosition(), Vec2f(-500, -300));
  camera.viewSize = vexlo::Size(240, 350);
  camera.refreshCamera();
  // Half the view is (120, 175), so the layers go to 120 - 500 = -380 and 175 - 300 = -125. The
  // collision manager has to move with the drawn layers, or hits would no longer match the
  // picture.
  for (auto* layer :
       {level.floorLayer.get(), level.floorOverlayLayer.get(), level.objectsLayer.get(),
        level.overlayLayer.get(), static_cast<vexlo::GameObject*>(level.collisionManager.get())})
    EXPECT_EQ(layer->getPosition(), Vec2f(-380, -125));
  EXPECT_EQ(camera.getFieldOfView().origin, Vec2f(380, 125));
}

TEST_F(CameraTest, IdleCameraLeavesTheLayersAlone) {
  // A place the camera would not compute by itself, so finding it unchanged shows that an idle
  // update writes nothing to the layer.
  level.floorLayer->setPosition(7, 7);
  camera.update(0.016f);
  EXPECT_EQ(level.floorLayer->getPosition(), Vec2f(7, 7));
}

TEST_F(CameraTest, ShakeEnergiesDoNotAddUpAndAShakeLastsAThirdOfASecond) {
  camera.pushShakeEnergy(1.0f);
  EXPECT_EQ(camera.shakeTime, 0);
  camera.update(0.1f);
  camera.update(0.1f);
  // Energy drains by 3 per second: 1.0 - 0.2 * 3 = 0.4. Two more frames take it to about -0.2,
  // which is why the check after them is for zero or less.
  EXPECT_NEAR(camera.shakeEnergy, 0.4f, 1e-5);
  camera.pushShakeEnergy(0.3f);  // weaker, during the shake: nothing changes
  EXPECT_NEAR(camera.shakeEnergy, 0.4f, 1e-5);
  EXPECT_NEAR(camera.shakeTime, 0.2f, 1e-5);
  camera.update(0.1f);
  camera.update(0.1f);
  EXPECT_LE(camera.shakeEnergy, 0);
  // Enough frames for the energy to settle at exactly 0 and for the follow to bring the camera
  // back onto its target.
  for (int i = 0; i < 30; ++i) camera.update(0.1f);
  EXPECT_EQ(camera.shakeEnergy, 0);
  EXPECT_EQ(camera.position, camera.target);  // pulled back after the jitter
  // With the old shake over, the push is accepted whole and its clock starts from 0 again.
  camera.pushShakeEnergy(1.0f);
  EXPECT_EQ(camera.shakeTime, 0);
  EXPECT_EQ(camera.shakeEnergy, 1.0f);
}

TEST_F(CameraTest, BoundsKeepTheViewInside) {
  camera.viewSize = vexlo::Size(240, 350);
  camera.init(&level, {0, 0}, vexlo::Rect(0, 0, 1000, 200));
  camera.viewSize = vexlo::Size(240, 350);
  // Half the width is 120, so x = 0 is pushed to 120 and the layer's x is 120 - 120 = 0. The
  // centre of the 200 high bounds is 100, so its y is 175 - 100 = 75.
  camera.refreshCamera();
  // x limited to 120; the bounds are lower than the view, so it centres on them.
  EXPECT_EQ(level.floorLayer->getPosition(), Vec2f(0, 75));
}

}  // namespace
