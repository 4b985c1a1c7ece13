// Render targets: drawing into them, read-back top row first, use by
// sprites, and custom commands running in order in the pass.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine::test {
namespace {

// Fills small off-screen targets with known colours and checks them by the bytes read back and by
// showing them enlarged, on a sprite or as a node. Drawing goes between a begin call and end(),
// and the target is read or shown after that. Node positions count up from the bottom while
// read-back counts rows down from the top, so one corner has opposite vertical numbers in the two
// kinds of check.
class RenderTextureTest : public RenderFixture {
 protected:
  // A 4 x 4 target: red on the top half, green on the bottom half.
  std::shared_ptr<RenderTexture> redOverGreen() {
    auto target = RenderTexture::create(4, 4);
    auto top = ColorLayer::create({255, 0, 0, 255}, {4, 2});
    // Design y grows upwards, so y 2 puts this layer on the upper two of the four rows; the other
    // layer stays at the origin and fills the lower two.
    top->setPosition(0, 2);
    auto bottom = ColorLayer::create({0, 255, 0, 255}, {4, 2});
    target->beginWithClear({0, 0, 0, 0});
    target->drawNode(*top);
    target->drawNode(*bottom);
    target->end();
    return target;
  }
};

TEST_F(RenderTextureTest, ReadBackGivesTheTopRowFirst) {
  auto target = redOverGreen();
  const auto px = target->readPixels();
  ASSERT_EQ(px.size(), 4u * 4u * 4u);
  EXPECT_EQ((std::vector<std::uint8_t>(px.begin(), px.begin() + 4)),
            (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(px.end() - 4, px.end())), (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, BeginWithoutClearKeepsWhatWasThere) {
  auto target = redOverGreen();
  auto dot = ColorLayer::create({0, 0, 255, 255}, {1, 1});
  target->begin();
  target->drawNode(*dot);
  target->end();
  const auto px = target->readPixels();
  EXPECT_EQ(px[0], 255);                  // top-left still red
  // A row is 4 pixels of 4 bytes, so row 3 starts at byte 48; adding 2 picks the blue byte there
  // and adding 1 the green.
  const std::size_t bottomLeft = 3 * 16;  // row 3, column 0
  EXPECT_EQ(px[bottomLeft + 2], 255);     // now blue
  EXPECT_EQ(px[bottomLeft + 1], 0);
  EXPECT_EQ(px[4 + 1], 0);  // top row, second pixel: untouched red
}

TEST_F(RenderTextureTest, SpritesShowTheTargetUpright) {
  auto target = redOverGreen();
  target->texture()->setFilter(TextureFilter::Nearest);
  // The clip (covering everything) sends the sprite through triangles.
  auto everything = DrawNode::create();
  everything->drawSolidRect({0, 0}, {64, 64}, {1, 1, 1, 1});
  // Without a stencil the node does not clip and the sprite is blitted; with one it goes through
  // triangles. Both must show the same picture.
  for (bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "through triangles" : "through the blitter");
    auto clip = ClippingNode::create(clipped ? everything : nullptr);
    auto sprite = Sprite::createWithTexture(target->texture());
    sprite->setScale(8);
    clip->addChild(sprite);
    paint(*clip);
    EXPECT_TRUE(near(at(16, 28), kRed));
    EXPECT_TRUE(near(at(16, 4), kGreen));
    EXPECT_TRUE(near(at(33, 16), kBlack));
  }
}

TEST_F(RenderTextureTest, LastColumnAndRowOfATargetShowWhole) {
  // Red, with a blue last column and a white bottom row.
  auto target = RenderTexture::create(4, 4);
  auto column = ColorLayer::create({0, 0, 255, 255}, {1, 4});
  column->setPosition(3, 0);
  auto row = ColorLayer::create({255, 255, 255, 255}, {3, 1});
  target->beginWithClear({255, 0, 0, 255});
  target->drawNode(*column);
  target->drawNode(*row);
  target->end();
  target->texture()->setFilter(TextureFilter::Nearest);
  auto everything = DrawNode::create();
  everything->drawSolidRect({0, 0}, {64, 64}, {1, 1, 1, 1});
  for (bool clipped : {false, true}) {
    SCOPED_TRACE(clipped ? "through triangles" : "through the blitter");
    auto clip = ClippingNode::create(clipped ? everything : nullptr);
    auto sprite = Sprite::createWithTexture(target->texture());
    sprite->setScale(8);
    clip->addChild(sprite);
    paint(*clip);
    // At scale 8 the four heights hit texel rows 0, 1, 2 and 3 of the last column, which covers x
    // 24 to 31. The white row is three texels wide, so the column keeps the bottom corner.
    for (int y : {2, 12, 20, 30}) EXPECT_TRUE(near(at(29, y), kBlue)) << y;
    for (int x : {2, 12, 20}) EXPECT_TRUE(near(at(x, 2), kWhite)) << x;
    EXPECT_TRUE(near(at(22, 12), kRed));
    EXPECT_TRUE(near(at(2, 10), kRed));
  }
}

TEST_F(RenderTextureTest, CustomCommandsRunInOrderInTheNextPass) {
  // Queued between frames, as game code does during its update.
  auto target = RenderTexture::create(2, 2);
  std::vector<std::string> seen;
  // Gives red and alpha of the top-left pixel: a cleared target reads "0,0", a white one
  // "255,255". It captures by reference, which works because the queued commands run inside
  // paint(), while these locals still exist.
  auto firstPixel = [&] {
    const auto px = target->readPixels();
    return px.empty() ? std::string("none") : std::to_string(px[0]) + "," + std::to_string(px[3]);
  };
  renderer_->addCustomCommand([&] { seen.push_back("before " + firstPixel()); });
  auto white = ColorLayer::create({255, 255, 255, 255}, {2, 2});
  target->beginWithClear({0, 0, 0, 0});
  target->drawNode(*white);
  target->end();
  renderer_->addCustomCommand([&] { seen.push_back("after " + firstPixel()); });
  EXPECT_TRUE(seen.empty());  // nothing runs before the render pass

  // An empty node is enough: the frame itself runs what was queued, with the target's drawing
  // between the two commands.
  auto nothing = std::make_shared<Node>();
  paint(*nothing);
  EXPECT_EQ(seen, (std::vector<std::string>{"before 0,0", "after 255,255"}));
}

TEST_F(RenderTextureTest, NodeChildrenAreNotDrawnByAVisit) {
  auto target = redOverGreen();
  target->texture()->setFilter(TextureFilter::Nearest);
  target->setScale(8);
  // At the parent's scale this child would cover the whole window in white, so red at (16, 28) and
  // black at (50, 50) both show that it was left out.
  target->addChild(ColorLayer::create({255, 255, 255, 255}, {64, 64}));
  paint(*target);
  EXPECT_TRUE(near(at(16, 28), kRed));
  EXPECT_TRUE(near(at(50, 50), kBlack));
}

}  // namespace
}  // namespace engine::test
