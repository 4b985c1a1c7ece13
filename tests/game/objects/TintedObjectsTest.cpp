// Labels and rectangles keep their base colours and re-tint through the
// colour grading whenever it changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GradientLayer.h"
#include "engine/render/TextureCache.h"
#include "game/core/GameEngine.h"
#include "game/core/grading/ColorPresetTable.h"
#include "game/core/grading/GameColorManager.h"
#include "game/extensions/LabelVexlo.h"
#include "game/objects/GameDrawRectangle.h"
#include "game/objects/GameDrawRectangleGrad.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/GameTextLabel.h"

using namespace vexlo;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Steps through the buffer four bytes at a time, so i is a pixel's red byte and i + c covers red,
// green and blue. The fourth byte, alpha, stays as it was. A colour byte of 200 becomes 55, and
// inverting twice gives the first value back.
std::vector<std::uint8_t> invertPixels() {
  std::vector<std::uint8_t> rgba = ColorPresetTable::identity().pixels();
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>(255 - rgba[i + c]);
  }
  return rgba;
}

// The engine singleton's colour manager with an identity and an invert
// preset, loaded and showing the identity.
class TintTest : public ::testing::Test {
 protected:
  // The textures go into the cache first, because the presets name them by these cache keys. One
  // update must then be enough for isLoadReady() to hold, since nothing here waits for files. The
  // manager belongs to the engine singleton, so it outlives the test, and the next test adds the
  // same preset names to it again.
  void SetUp() override {
    auto& cache = engine::TextureCache::shared();
    cache.add("tint-test/identity.png",
              engine::Texture::fromPixels(256, 16, ColorPresetTable::identity().pixels(), "identity"));
    cache.add("tint-test/invert.png", engine::Texture::fromPixels(256, 16, invertPixels(), "invert"));
    manager = GameEngine::instance()->getColorManager();
    ASSERT_NE(manager, nullptr);
    manager->addColorPreset("t_identity", "tint-test/identity.png");
    manager->addColorPreset("t_invert", "tint-test/invert.png");
    manager->update(kFrame);
    ASSERT_TRUE(manager->isLoadReady());
    show("t_identity");
  }
  // The next test gets the same manager, so a preset or a half-done blend left behind here would
  // still be in force when it starts.
  void TearDown() override { show("t_identity"); }

  // Selects a preset and runs the frame that applies it.
  void show(const char* preset) {
    // Both ends of the transition get the same preset and the amount goes to 0, so a blend left by
    // an earlier step can't mix into the result. The update has to leave the manager dirty, which
    // is the state in which the objects' own update() re-tints them.
    manager->setColorPreset(preset);
    manager->setTransitionPreset(preset);
    manager->setTransitionAmmount(0.0f);
    manager->update(kFrame);
    ASSERT_TRUE(manager->isDirty());
  }
  // A second update with no new preset drops the dirty state that show() left, so an object
  // updated after this has no reason to re-tint.
  void quietFrame() {
    manager->update(kFrame);
    ASSERT_FALSE(manager->isDirty());
  }

  // Borrowed from the engine singleton in SetUp and not released here.
  GameColorManager* manager = nullptr;
};

// Reads the colour on the node, which is the tinted one, not the base colour the object keeps.
engine::Color3B nodeColor(GameObject& object) {
  return object.getData()->node->color();
}

}  // namespace

TEST_F(TintTest, LabelIsCreatedAsTheGameExpects) {
  auto label = GameTextLabel::create();
  LabelVexlo* node = label->getLabel();
  EXPECT_EQ(node->fontFamily(), "Arial Black");
  EXPECT_EQ(node->fontSize(), 12.0f);
  EXPECT_EQ(node->text(), "");
  EXPECT_EQ(node->outlineWidth(), 2);
  EXPECT_EQ(node->outlineColor(), (engine::Color4B{0, 0, 0, 255}));
  EXPECT_EQ(node->anchorPoint().x, 0.0f);
  EXPECT_EQ(node->anchorPoint().y, 0.0f);
  EXPECT_EQ(node->name(), "GameTextLabel");
  EXPECT_EQ(GameObject::fromNode(node), label);
  EXPECT_TRUE(node->children().empty());  // no debug draw node on a label
  label->setString("abc");
  EXPECT_EQ(node->text(), "abc");
  // Copied before the font grows, so the later comparison is against the width at the first font
  // size.
  const Size small = label->getSize();
  EXPECT_GT(small.width, 0.0f);
  EXPECT_GT(small.height, 0.0f);
  label->setFontSize(24);
  EXPECT_GT(label->getSize().width, small.width);
  label->clear();
  EXPECT_EQ(node->text(), "");
}

TEST_F(TintTest, LabelReTintsFromItsStoredBaseColour) {
  auto label = GameTextLabel::create();
  label->setColor(255, 0, 0, 128);
  EXPECT_EQ(nodeColor(*label), (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(label->getLabel()->opacity(), 128);

  show("t_invert");
  label->update(kFrame);
  EXPECT_EQ(nodeColor(*label), (engine::Color3B{0, 255, 255}));
  EXPECT_EQ(label->getLabel()->opacity(), 128);

  // Back to the identity: red again, not the identity of the tinted cyan.
  show("t_identity");
  label->update(kFrame);
  EXPECT_EQ(nodeColor(*label), (engine::Color3B{255, 0, 0}));
}

TEST_F(TintTest, NothingIsReTintedInAFrameWithoutAChange) {
  auto label = GameTextLabel::create();
  label->setColor(Color4b(10, 20, 30, 255));
  quietFrame();
  // Set on the node itself, past the label's stored base colour. Had the label re-tinted, the
  // identity preset would have brought back 10, 20, 30.
  label->getLabel()->setColor({1, 2, 3});  // someone else's colour
  label->update(kFrame);
  EXPECT_EQ(nodeColor(*label), (engine::Color3B{1, 2, 3}));
}

TEST_F(TintTest, LabelUpdateFiresNoEventAndUpdatesNoChildren) {
  auto parent = GameObject::create();
  auto label = GameTextLabel::create();
  auto child = GameObject::create();
  parent->addChild(label);
  label->addChild(child);
  int labelUpdates = 0;
  int childUpdates = 0;
  auto t1 = label->onUpdate.registerObserver([&](float) { ++labelUpdates; });
  auto t2 = child->onUpdate.registerObserver([&](float) { ++childUpdates; });
  // The frame starts at the parent and would have to pass through the label to reach the child, so
  // a child count above 0 would mean the label handed the update on.
  parent->update(kFrame);
  parent->update(kFrame);
  EXPECT_EQ(labelUpdates, 0);
  EXPECT_EQ(childUpdates, 0);
}

TEST_F(TintTest, RectangleKeepsItsBaseColourAndOpacity) {
  auto rect = GameDrawRectangle::create();
  // A plain pointer to the node that rect holds, so rect has to live as long as it is used.
  auto* layer = rect->getData()->node.get();
  EXPECT_EQ(layer->name(), "GameDrawRectangle");
  EXPECT_NE(dynamic_cast<engine::ColorLayer*>(layer), nullptr);
  ASSERT_EQ(layer->children().size(), 1u);  // the hidden debug draw node
  auto* debug = dynamic_cast<engine::DrawNode*>(layer->children()[0].get());
  ASSERT_NE(debug, nullptr);
  EXPECT_FALSE(debug->isVisible());
  EXPECT_EQ(debug->localOrder(), 1000);
  rect->setSize(Size(30, 12));
  EXPECT_EQ(layer->contentSize().width, 30.0f);
  EXPECT_EQ(layer->contentSize().height, 12.0f);
  rect->setColor(200, 100, 0, 77);
  EXPECT_EQ(nodeColor(*rect), (engine::Color3B{200, 100, 0}));
  EXPECT_EQ(layer->opacity(), 77);
  show("t_invert");
  rect->update(kFrame);
  // Each channel is 255 minus its base: 255 - 200 = 55, 255 - 100 = 155 and 255 - 0 = 255.
  EXPECT_EQ(nodeColor(*rect), (engine::Color3B{55, 155, 255}));
  show("t_identity");
  rect->update(kFrame);
  EXPECT_EQ(nodeColor(*rect), (engine::Color3B{200, 100, 0}));
}

TEST_F(TintTest, GradientReTintsBothEnds) {
  auto grad = GameDrawRectangleGrad::create();
  auto* layer = dynamic_cast<engine::GradientLayer*>(grad->getData()->node.get());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name(), "GameDrawRectangleGrad");
  grad->setVect(Vec2f(1, 0));
  EXPECT_EQ(layer->direction().x, 1.0f);
  // The two alphas differ so that a mix-up of start and end would show. Colour and opacity are
  // read back separately, and only the colours pass through the grading.
  grad->setColor(Color4b(255, 255, 255, 10), Color4b(0, 0, 0, 200));
  EXPECT_EQ(layer->startColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(layer->endColor(), (engine::Color3B{0, 0, 0}));
  EXPECT_EQ(layer->startOpacity(), 10);
  EXPECT_EQ(layer->endOpacity(), 200);
  show("t_invert");
  grad->update(kFrame);
  EXPECT_EQ(layer->startColor(), (engine::Color3B{0, 0, 0}));
  EXPECT_EQ(layer->endColor(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(layer->startOpacity(), 10);
}

TEST_F(TintTest, MidTransitionTintIsTheBlend) {
  auto rect = GameDrawRectangle::create();
  rect->setColor(255, 0, 0, 255);
  // Only the far end of the transition changes. The near end is still the identity that SetUp
  // chose, so an amount of 0.5 lies halfway between the two. TearDown sets the amount back to 0
  // through show().
  manager->setTransitionPreset("t_invert");
  manager->setTransitionAmmount(0.5f);
  manager->update(kFrame);
  rect->update(kFrame);
  // 255 + 0.5 * (0 - 255) = 127.5 -> 127 and 0 + 0.5 * 255 -> 127
  EXPECT_EQ(nodeColor(*rect), (engine::Color3B{127, 127, 127}));
}
