/*
 * Builds a fixed scene of 240 by 350 units that shows the engine's drawing features side by side.
 * The test textures are computed in code, and build() places a sample of each feature at
 * hand-picked positions. It also draws into a render target while it runs, before the scene is
 * shown. The last step, addSheetSamples(), is the one that loads a sprite sheet, and it settles
 * for a caption when that is missing.
 */
#include "engine/render/EngineTestScene.h"

#include <cmath>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GradientLayer.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "morvalen/BuildSettings.h"

namespace engine {
namespace {

// A 16 x 16 face with an asymmetric mark, so mirroring and turning show.
TexturePtr makeFace() {
  const int n = 16;
  // Four bytes per pixel, red first, row by row: pixel (5, 1) starts at byte (1 * 16 + 5) * 4 =
  // 84.
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &px[(y * n + x) * 4];
      // 7.5 is the middle of pixels 0 to 15, so the disc itself is symmetric and the marks alone
      // show a flip.
      const float dx = x - 7.5f, dy = y - 7.5f;
      const bool inside = dx * dx + dy * dy < 7.5f * 7.5f;
      const bool eye = (y == 5 || y == 6) && (x == 5 || x == 10);
      const bool mouth = y == 11 && x >= 4 && x <= 9;  // off centre: shows flips
      const bool tuft = y <= 2 && x >= 2 && x <= 6;
      std::uint8_t r = 240, g = 220, b = 190, a = inside ? 255 : 0;
      if (eye || mouth) r = g = b = 30;
      // Comes last and sets alpha too, because part of the tuft lies outside the disc and would
      // otherwise be transparent.
      if (tuft) r = 120, g = 60, b = 20, a = 255;
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  }
  auto t = Texture::fromPixels(n, n, std::move(px), "test face");
  // Keeps the pixels sharp when the faces are drawn at twice their size.
  t->setFilter(TextureFilter::Nearest);
  return t;
}

// A 30 x 30 floor tile: two shades in a checker with a dark border.
TexturePtr makeTile() {
  const int n = 30;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &px[(y * n + x) * 4];
      const bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
      // Integer division splits the tile into four 15-pixel quarters; those with equal halves, (0,
      // 0) and (1, 1), are light.
      const bool light = ((x / 15) + (y / 15)) % 2 == 0;
      const std::uint8_t v = border ? 60 : (light ? 170 : 140);
      // The blue tint cannot overflow: the largest shade gives 170 + 20 = 190.
      p[0] = v, p[1] = v, p[2] = static_cast<std::uint8_t>(v + 20), p[3] = 255;
    }
  }
  return Texture::fromPixels(n, n, std::move(px), "test tile");
}

// A soft round spot for particles.
TexturePtr makeSpot() {
  const int n = 8;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance from the centre in units of 4 pixels. Pixel (3, 3) gives about 0.18 and alpha
      // 209; the corner gives about 1.24, which fmax below turns into alpha 0.
      const float d = std::hypot(x - 3.5f, y - 3.5f) / 4.0f;
      std::uint8_t* p = &px[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(255.0f * std::fmax(0.0f, 1.0f - d));
    }
  }
  return Texture::fromPixels(n, n, std::move(px), "test spot");
}

std::shared_ptr<Label> caption(const std::string& text, float x, float y) {
  auto label = Label::create(text, "Arial Black", 9);
  label->enableOutline({0, 0, 0, 255}, 1);
  label->setPosition(x, y);
  return label;
}

}  // namespace

EngineTestScene::EngineTestScene() = default;

std::shared_ptr<EngineTestScene> EngineTestScene::create() {
  auto scene = std::make_shared<EngineTestScene>();
  scene->build();
  return scene;
}

void EngineTestScene::build() {
  setContentSize({240, 350});
  // The backdrop takes order -10 and the floor tiles -5, leaving the default order for the samples
  // in front.
  addChild(GradientLayer::create({40, 30, 90, 255}, {10, 10, 20, 255}, {240, 350}, {0, -1}), -10);

  // Title and a wrapped, centred paragraph in a translucent panel.
  auto title = Label::create("ENGINE TEST", "Arial Black", 18);
  title->enableOutline({0, 0, 0, 255}, 2);
  title->setColor({255, 220, 80});
  title->setAnchorPoint({0.5f, 1.0f});
  title->setPosition(120, 344);
  addChild(title);
  auto panel = ColorLayer::create({0, 0, 0, 140}, {220, 44});
  panel->setPosition(10, 258);
  addChild(panel);
  // The text area is 10 narrower and 4 lower than the panel; moving it by 5 and 2 leaves an even
  // margin.
  auto text = Label::create("Labels wrap inside a fixed area and align to its centre.", "DejaVu Sans", 10,
                            {210, 40}, TextHAlign::Center, TextVAlign::Center);
  text->setPosition(15, 260);
  addChild(text);

  // Sprites: floor tiles, then faces plain, tinted, flipped, turned, scaled.
  auto tile = makeTile();
  // Eight tiles of 30 fill the scene's width of 240.
  for (int i = 0; i < 8; ++i) {
    auto s = Sprite::createWithTexture(tile);
    s->setPosition(static_cast<float>(i * 30), 0);
    addChild(s, -5);
  }
  auto face = makeFace();
  struct Pose {
    const char* name;
    Color3B tint;
    bool flipX, flipY;
    float rotation, scale;
  };
  // Each pose changes one thing against the plain one, except the last, which is both turned and
  // tinted.
  const Pose poses[] = {{"plain", {255, 255, 255}, false, false, 0, 2},
                        {"tint", {255, 90, 90}, false, false, 0, 2},
                        {"flip x", {255, 255, 255}, true, false, 0, 2},
                        {"flip y", {255, 255, 255}, false, true, 0, 2},
                        {"turn 30", {120, 200, 255}, false, false, 30, 2}};
  for (int i = 0; i < 5; ++i) {
    auto s = Sprite::createWithTexture(face);
    s->setAnchorPoint({0.5f, 0.5f});
    // Centres run from 28 to 28 + 4 * 46 = 212, which leaves 28 units at either side.
    s->setPosition(28.0f + i * 46.0f, 225);
    s->setColor(poses[i].tint);
    s->setFlippedX(poses[i].flipX);
    s->setFlippedY(poses[i].flipY);
    s->setRotation(poses[i].rotation);
    s->setScale(poses[i].scale);
    addChild(s);
    auto l = caption(poses[i].name, 0, 0);
    l->setAnchorPoint({0.5f, 1.0f});
    l->setPosition(28.0f + i * 46.0f, 206);
    addChild(l);
  }

  // Draw node: a thick line, a Catmull-Rom curve, a circle, an outlined
  // polygon, dots and a filled quadrilateral.
  auto draw = DrawNode::create();
  draw->drawSegment({10, 120}, {70, 180}, 4, {1, 0.4f, 0.2f, 1});
  // Applies to the curve and the circle below; the segment and the hexagon's border pass their own
  // widths.
  draw->setLineWidth(2);
  const Vec2 curve[] = {{10, 140}, {30, 175}, {50, 130}, {75, 165}, {100, 140}};
  // Five points make four spans, so 40 pieces come to ten per span.
  draw->drawCatmullRom(curve, 40, {0.3f, 1, 0.5f, 1});
  draw->drawCircle({100, 170}, 14, 24, {1, 1, 1, 1});
  // The corners go round a convex outline in order, as the fan fill needs.
  const Vec2 hex[] = {{20, 95}, {40, 85}, {60, 95}, {60, 115}, {40, 125}, {20, 115}};
  draw->drawPolygon(hex, {0.2f, 0.3f, 0.9f, 0.6f}, 2, {1, 1, 0, 1});
  draw->drawDot({80, 100}, 5, {1, 0.2f, 0.6f, 1});
  draw->drawDot({95, 100}, 3, {0.2f, 1, 1, 1});
  draw->drawSolidQuad({75, 115}, {110, 112}, {105, 130}, {80, 126}, {0.9f, 0.6f, 0.1f, 1});
  addChild(draw);
  addChild(caption("draw node", 10, 72));

  // Clipping node: a rotated striped layer seen through a diamond and a
  // triangle.
  auto stencil = DrawNode::create();
  // The diamond ends at x = 190 and the triangle starts at 195, so the two shapes do not overlap.
  const Vec2 diamond[] = {{160, 100}, {190, 130}, {160, 160}, {130, 130}};
  const Vec2 triangle[] = {{195, 100}, {230, 100}, {212, 150}};
  stencil->drawSolidPolygon(diamond, {1, 1, 1, 1});
  stencil->drawSolidPolygon(triangle, {1, 1, 1, 1});
  auto clip = ClippingNode::create(stencil);
  auto stripes = std::make_shared<Node>();
  for (int i = 0; i < 14; ++i) {
    auto bar = ColorLayer::create(i % 2 ? Color4B{230, 60, 60, 255} : Color4B{250, 230, 230, 255}, {10, 160});
    // Fourteen bars of width 10 span -70 to 70 across and -80 to 80 in height, centred on their
    // parent's origin. The stencil reaches at most 50 across and 30 up or down from (180, 130), so
    // the stripes still cover it after the turn.
    bar->setPosition(-70.0f + i * 10.0f, -80);
    stripes->addChild(bar);
  }
  stripes->setPosition(180, 130);
  stripes->setRotation(20);
  clip->addChild(stripes);
  addChild(clip);
  addChild(caption("clipping node", 135, 72));

  // Radial progress at 70 %, and a render target drawn once, shown twice.
  auto ring = Sprite::createWithTexture(face);
  auto progress = ProgressTimer::create(ring);
  progress->setPercentage(70);
  progress->setColor({113, 200, 255});
  progress->setScale(2);
  progress->setPosition(125, 28);
  addChild(progress);
  auto target = RenderTexture::create(32, 32);
  // Drawing into the target has to happen between this call and end(). `mini` is never added to
  // the scene; both sprites below show the texture it was drawn into.
  target->beginWithClear({20, 80, 40, 255});
  auto mini = DrawNode::create();
  mini->drawSolidCircle({16, 16}, 12, 20, {1, 1, 0.3f, 1});
  mini->drawSegment({4, 4}, {28, 28}, 3, {0.1f, 0.1f, 0.1f, 1});
  target->drawNode(*mini);
  target->end();
  auto shown = Sprite::createWithTexture(target->texture());
  shown->setPosition(170, 28);
  addChild(shown);
  auto shownTurned = Sprite::createWithTexture(target->texture());
  shownTurned->setPosition(220, 44);
  shownTurned->setAnchorPoint({0.5f, 0.5f});
  shownTurned->setRotation(45);
  // Turned by 45 degrees, the 32-unit square is about 45 wide; 0.7 brings it back to about 32.
  shownTurned->setScale(0.7f);
  addChild(shownTurned);
  addChild(caption("progress / target", 120, 14));

  // Particles: an additive fountain, and a normal-blend smoke drifting up.
  auto fountain = ParticleSystemQuad::create(200);
  fountain->setTexture(makeSpot());
  fountain->setEmissionRate(80);
  fountain->setLife(1.2f);
  fountain->setLifeVariance(0.3f);
  fountain->setAngle(90);
  fountain->setAngleVariance(25);
  fountain->setSpeed(90);
  fountain->setSpeedVariance(20);
  // At speed 90 straight up, this pull stops a particle after 0.75 seconds, about 34 units above
  // its start.
  fountain->setGravity({0, -120});
  fountain->setStartSize(6);
  fountain->setEndSize(2);
  fountain->setStartColor({1, 0.7f, 0.2f, 1});
  fountain->setEndColor({1, 0.1f, 0.0f, 0});
  fountain->setBlendAdditive(true);
  fountain->setPositionType(ParticleSystemQuad::PositionType::Relative);
  fountain->setPosition(60, 40);
  addChild(fountain);

  addSheetSamples();
}

void EngineTestScene::addSheetSamples() {
  // The game hands the key over at start; shown on its own, the scene uses
  // the compiled-in one.
  TextureCache& cache = TextureCache::shared();
  // A key that is already set stays untouched; the parts are filled in before the sheet is loaded.
  if (!cache.hasKey()) {
    for (int i = 0; i < 4; ++i) cache.setKeyPart(i, morvalen::settings::kTextureKey[i]);
  }
  TexturePtr sheet = cache.load("sprites/sprites.pvr.ccz");
  if (!sheet) {
    addChild(caption("no sheet", 117, 174));
    return;
  }
  // A local cache, gone when the method returns; `picked` holds its own pointers to the chosen
  // frames.
  SpriteFrameCache frames;
  if (frames.addFramesFromFile("sprites/sprites.plist", sheet) <= 0) return;
  // Every seventh frame of the sheet, fitted into 20 x 28 boxes.
  std::vector<SpriteFramePtr> picked;
  int i = 0;
  for (const auto& name : frames.names()) {
    // Takes the names at positions 3, 10, 17 and 24; a shorter sheet simply yields fewer samples.
    if (i++ % 7 == 3) picked.push_back(frames.find(name));
    if (picked.size() == 4) break;
  }
  for (std::size_t k = 0; k < picked.size(); ++k) {
    auto s = Sprite::createWithFrame(picked[k]);
    const Size size = s->contentSize();
    // The tighter side decides: a 40 x 28 frame gets min(0.5, 1) = 0.5. The outer limit of 1 keeps
    // small frames from being enlarged.
    const float fit = std::fmin(1.0f, std::fmin(20.0f / size.width, 28.0f / size.height));
    s->setAnchorPoint({0.5f, 0.0f});
    s->setScale(fit);
    // Steps of 22 leave 2 units between boxes 20 wide; the fourth is centred at 228 and ends at
    // 238, inside the scene.
    s->setPosition(162.0f + static_cast<float>(k) * 22.0f, 168);
    addChild(s);
  }
  addChild(caption("sheet", 117, 174));
}

}  // namespace engine
