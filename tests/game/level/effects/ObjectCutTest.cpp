// Furniture falling apart: the pieces it is built from, the slide of the
// upper piece and the blinking that ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectFixture.h"
#include "engine/render/Sprite.h"
#include "game/level/effects/ObjectCut.h"
#include "game/level/effects/ObjectCutData.h"
#include "game/core/GameState.h"

using namespace effects_test;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::ObjectCut;
using vexlo::plugin_Morvalen::ObjectCutData;

namespace {

class ObjectCutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite = makeStandingSprite();
    root->addChild(sprite);
  }
  void start(Vec2f slash) {
    cut = ObjectCut::create(sprite.get(), {0, 12}, slash);
    sprite->addChild(cut, 0);
    token = cut->onFinished.registerObserver([this] { ++finishedCount; });
    data = cut->cutData();
  }
  std::string state() const {
    auto* s = data->machine.getCurrentState();
    return s ? s->label : "";
  }
  void frame() { step(*root, *sprite); }

  std::shared_ptr<vexlo::GameObject> root = vexlo::GameObject::create();
  std::shared_ptr<vexlo::GameSprite> sprite;
  std::shared_ptr<ObjectCut> cut;
  ObjectCutData* data = nullptr;
  std::shared_ptr<void> token;
  int finishedCount = 0;
};

TEST_F(ObjectCutTest, ReplacesThePictureByTwoClippedCopiesOfItsFrame) {
  sprite->setFlipX(true);
  sprite->getSprite()->setColor({200, 10, 10});
  start({1, 0});
  engine::Node* node = cut->getNode();
  EXPECT_EQ(node->name(), "ObjectCut");
  EXPECT_EQ(node->anchorPoint(), (engine::Vec2{0, 0}));
  EXPECT_EQ(vexlo::GameObject::fromNode(node), cut);
  EXPECT_FALSE(sprite->getSprite()->isVisible());

  ASSERT_EQ(node->children().size(), 2u);
  EXPECT_EQ(node->children()[0].get(), data->clipA.get());
  EXPECT_EQ(node->children()[1].get(), data->clipB.get());
  for (const auto& piece : {data->pieceA, data->pieceB}) {
    EXPECT_EQ(piece->frame(), sprite->getSprite()->frame());
    EXPECT_EQ(piece->position(), sprite->getSprite()->position());
    // Cut from the frame as stored: no mirroring, no tint.
    EXPECT_FALSE(piece->isFlippedX());
    EXPECT_EQ(piece->color(), (engine::Color3B{255, 255, 255}));
  }
  EXPECT_EQ(data->clipA->stencil(), data->stencilA);
  EXPECT_EQ(data->clipB->stencil(), data->stencilB);
  // The picture spans y 0..30 from the foot point; the cut at y 12 leaves
  // A below (left of the leftward cut) and B above.
  EXPECT_FLOAT_EQ(data->centreA.y, 6.0f);
  EXPECT_FLOAT_EQ(data->centreB.y, 21.0f);
  EXPECT_EQ(state(), "slideDown");
}

TEST_F(ObjectCutTest, UpperPieceSlidesAlongTheSlashThenBothBlinkForOneSecond) {
  start({3, 4});
  // The cut rises to the right, so the top-left corners lie left of it: A.
  ASSERT_GT(data->centreA.y, data->centreB.y);
  ASSERT_EQ(data->slidingPiece, data->clipA.get());
  // 7 pixels along (0.6, 0.8), plus (2, 2).
  EXPECT_NEAR(data->slideTarget.x, 6.2f, 1e-5f);
  EXPECT_NEAR(data->slideTarget.y, 7.6f, 1e-5f);

  int frames = 0;
  while (state() == "slideDown" && frames < 600) {
    frame();
    ++frames;
  }
  ASSERT_EQ(state(), "flash");
  const engine::Vec2 end = data->clipA->position();
  EXPECT_LE((Vec2f(end.x, end.y) - data->slideTarget).length(), 1.0f);
  EXPECT_GT((Vec2f(end.x, end.y) - data->slideTarget).length(), 0.5f);  // an approach, never a jump
  EXPECT_EQ(data->clipB->position(), (engine::Vec2{0, 0}));

  // Runs of shown and hidden frames until the end.
  std::vector<std::pair<bool, int>> runs;
  float flashTime = 0;
  while (finishedCount == 0 && flashTime < 3.0f) {
    frame();
    flashTime += kFrame;
    const bool shown = data->clipA->isVisible();
    EXPECT_EQ(shown, data->clipB->isVisible());
    if (runs.empty() || runs.back().first != shown)
      runs.emplace_back(shown, 1);
    else
      ++runs.back().second;
  }
  EXPECT_EQ(finishedCount, 1);
  EXPECT_NEAR(flashTime, 1.0f, kFrame * 1.01f);
  EXPECT_FALSE(data->clipA->isVisible());
  EXPECT_FALSE(data->clipB->isVisible());

  // Shown 0.1 s, 0.08 s, 0.064 s ... never less than 0.033 s; hidden 0.033 s.
  ASSERT_GE(runs.size(), 8u);
  EXPECT_TRUE(runs[0].first);
  EXPECT_NEAR(runs[0].second * kFrame, 0.1f, kFrame * 1.01f);
  EXPECT_NEAR(runs[2].second * kFrame, 0.08f, kFrame * 1.01f);
  for (std::size_t i = 1; i + 1 < runs.size(); i += 2) {
    EXPECT_FALSE(runs[i].first);
    EXPECT_GE(runs[i].second * kFrame, 0.033f);
    EXPECT_LE(runs[i].second, 3);
  }
  for (std::size_t i = 2; i + 1 < runs.size(); i += 2) EXPECT_LE(runs[i].second, runs[i - 2].second);

  // Left to its owner, the effect stays ended.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(finishedCount, 1);
  EXPECT_FALSE(data->clipA->isVisible());
}

TEST_F(ObjectCutTest, VerticalSlashGivesLeftAndRightHalvesAndPieceBSlides) {
  start({0, -1});
  EXPECT_FLOAT_EQ(data->centreA.y, data->centreB.y);
  EXPECT_LT(data->centreA.x, data->centreB.x);
  EXPECT_EQ(data->slidingPiece, data->clipB.get());
  EXPECT_NEAR(data->slideTarget.x, 2.0f, 1e-5f);
  EXPECT_NEAR(data->slideTarget.y, -5.0f, 1e-5f);
}

TEST_F(ObjectCutTest, ASlashThatMissesThePictureCutsItThroughTheMiddle) {
  start({1, 0});
  cut.reset();
  auto other = makeStandingSprite();
  root->addChild(other);
  auto miss = ObjectCut::create(other.get(), {0, 40}, {1, 0});
  other->addChild(miss);
  EXPECT_FLOAT_EQ(miss->cutData()->centreA.y, 7.5f);
  EXPECT_FLOAT_EQ(miss->cutData()->centreB.y, 22.5f);
}

}  // namespace
