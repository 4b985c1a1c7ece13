// The engine extensions where they add to the engine's classes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/DrawNodeEx.h"
#include "game/extensions/LabelVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/extensions/VexloParticleSystemQuad.h"

using namespace vexlo;

// The font, size, area and alignments all go in through the factory, so a pair of arguments
// swapped on the way to the engine's label shows up here.
TEST(LabelVexlo, TakesFontSizeAreaAlignmentAndOutline) {
  auto label = LabelVexlo::createWithSystemFont("Target", "Arial Black", 10, {100, 20},
                                                engine::TextHAlign::Center, engine::TextVAlign::Center);
  EXPECT_EQ(label->text(), "Target");
  EXPECT_EQ(label->fontFamily(), "Arial Black");
  EXPECT_EQ(label->fontSize(), 10.0f);
  EXPECT_EQ(label->dimensions().width, 100.0f);
  EXPECT_EQ(label->horizontalAlignment(), engine::TextHAlign::Center);
  EXPECT_EQ(label->verticalAlignment(), engine::TextVAlign::Center);
  // Only a width is given, so the colour checked below is the default one, opaque black.
  label->setOutline(2);
  EXPECT_EQ(label->outlineWidth(), 2);
  EXPECT_EQ(label->outlineColor(), (engine::Color4B{0, 0, 0, 255}));
  EXPECT_FALSE(label->isAliased());
  label->setAliased(true);
  EXPECT_TRUE(label->isAliased());
}

TEST(DrawNodeEx, CurvesNeedTwoPointsAndQuadsFill) {
  auto node = DrawNodeEx::create(4.0f);
  EXPECT_EQ(node->lineWidth(), 4.0f);
  // A single point has no stretch to draw, so the node must stay empty.
  node->drawCatmullRom(std::vector<engine::Vec2>{{0, 0}}, 10, {1, 1, 1, 1});
  EXPECT_TRUE(node->empty());
  node->drawCatmullRom(std::vector<engine::Vec2>{{0, 0}, {10, 0}}, 10, {1, 1, 1, 1});
  EXPECT_FALSE(node->empty());
  // Without clear() the shapes of the call before would satisfy the next check by themselves.
  node->clear();
  node->drawCatmullRom(std::vector<engine::Vec2>{{0, 0}, {10, 5}, {20, 0}, {30, 8}}, 16, {1, 0, 0, 1});
  EXPECT_FALSE(node->empty());
  node->clear();
  node->drawFilledQuad({0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1, 0, 1});
  EXPECT_FALSE(node->empty());
}

TEST(VexloParticleSystemQuad, CreateGives250AndBarrierStartsOff) {
  auto a = VexloParticleSystemQuad::create();
  EXPECT_EQ(a->totalParticles(), 250);
  EXPECT_FALSE(a->isBarrierEnabled());
  auto b = VexloParticleSystemQuad::createWithTotalParticles(7);
  EXPECT_EQ(b->totalParticles(), 7);
  // The normal need not be a unit vector: {3, 4} has length 5 and reads back as 3 / 5 = 0.6 and 4
  // / 5 = 0.8. Setting a barrier also switches it on.
  b->setBarrier({0, 0}, {3, 4}, 0.25f);
  EXPECT_TRUE(b->isBarrierEnabled());
  EXPECT_NEAR(b->getBarrierNormal().x, 0.6f, 1e-6f);
  EXPECT_NEAR(b->getBarrierNormal().y, 0.8f, 1e-6f);
  EXPECT_EQ(b->getBarrierBounce(), 0.25f);
}

TEST(VexloParticleSystemQuad, SlantedBarrierMirrorsTheVelocity) {
  auto ps = VexloParticleSystemQuad::createWithTotalParticles(1);
  ps->setLife(5.0f);
  ps->setSpeed(10.0f);
  ps->setAngle(180.0f);  // moving left, towards a wall at x = 0 facing +x
  // The particle starts just in front of the wall. At speed 10 a step of 0.1 s carries it 1 to the
  // left, so it ends at 0.05 - 1 = -0.95.
  ps->setSourcePosition({0.05f, 0.0f});
  ps->setBarrier({0, 0}, {1, 0}, 1.0f);
  ps->addParticle();
  ps->step(0.1f);  // to x = -0.95: behind the wall, moving into it
  const engine::Particle& p = ps->particles()[0];
  // The step turns the velocity but does not put the particle back in front of the wall. With a
  // bounce of 1.0 the speed is kept, so x goes from -10 to +10.
  EXPECT_LT(p.position.x, 0.0f);
  EXPECT_NEAR(p.direction.x, 10.0f, 1e-4f);
}

TEST(TextVexlo, TakesFontSizeAreaAlignmentOutlineAndAliasing) {
  auto text = TextVexlo::create("$0", "Arial Black", 10, 2, {80, 20}, engine::TextHAlign::Right,
                                engine::TextVAlign::Bottom);
  EXPECT_EQ(text->text(), "$0");
  EXPECT_EQ(text->fontSize(), 10.0f);
  EXPECT_EQ(text->textAreaSize().width, 80.0f);
  EXPECT_EQ(text->horizontalAlignment(), engine::TextHAlign::Right);
  EXPECT_EQ(text->verticalAlignment(), engine::TextVAlign::Bottom);
  EXPECT_EQ(text->getOutlineWidth(), 2);
  EXPECT_EQ(text->label().outlineColor(), (engine::Color4B{0, 0, 0, 255}));
  text->setAliased(true);
  EXPECT_TRUE(text->isAliased());
}

TEST(ButtonVexlo, NineSliceFromTwoFramesWithAnOutlinedTitle) {
  auto picture = engine::Texture::fromPixels(12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 255), "box");
  // Adds a frame that covers the whole 12 x 12 picture to the shared cache, where the button's two
  // names are to be found. Both must be there before the button is created.
  auto frame = [&](const char* name) {
    auto f = std::make_shared<engine::SpriteFrame>();
    f->name = name;
    f->texture = picture;
    f->rect = {{0, 0}, {12, 12}};
    f->originalSize = {12, 12};
    engine::SpriteFrameCache::shared().add(name, f);
  };
  frame("test/box.png");
  frame("test/box_hl.png");
  // No font is passed, so the "Arial Black" checked below is the button's own choice; 14 is the
  // title's size and 2 its outline.
  auto button = ButtonVexlo::create("test/box.png", "test/box_hl.png", "START", 14, 2);
  EXPECT_TRUE(button->isNineSliceEnabled());
  ASSERT_NE(button->titleLabel(), nullptr);
  EXPECT_EQ(button->titleText(), "START");
  EXPECT_EQ(button->titleLabel()->fontSize(), 14.0f);
  EXPECT_EQ(button->titleLabel()->fontFamily(), "Arial Black");
  EXPECT_EQ(button->titleLabel()->outlineWidth(), 2);
  // Far larger than the 12 x 12 frames: a nine-slice button takes the size it is given, not that
  // of its picture.
  button->setContentSize({120, 40});
  EXPECT_EQ(button->contentSize().width, 120.0f);
  EXPECT_EQ(button->contentSize().height, 40.0f);
}
