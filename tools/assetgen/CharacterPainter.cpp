/*
 * Paints the katana girl and four zombie sets into the sprite set, one image per frame. A look
 * (colours, build, seed) is chosen once per character, then loops over view and frame index fill
 * in a fresh pose, and the shared figure code draws look and pose onto a square canvas. Effects
 * that are not part of the figure, such as slash arcs, blood and bite marks, are drawn under or
 * over that body before the frame is stored. Motion comes from formulas on the frame index, so the
 * frames keep no state between them.
 */
#include "CharacterPainter.h"

#include <cmath>
#include <string>

#include "Figure.h"
#include "Palette.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kGirlSize = 40;

FigureLook girlLook() {
  using namespace palette;
  FigureLook l;
  l.skin = kSkin;
  l.skinShade = kSkinShade;
  l.hair = kHair;
  l.hairLight = kHairLight;
  l.top = kShirt;
  l.topShade = kShirtShade;
  l.bottom = kNavy;
  l.bottomShade = kNavyShade;
  l.legs = kStocking;
  l.shoe = kShoe;
  l.accent = kScarf;
  l.eye = Rgba(40, 30, 60);
  l.girl = true;
  return l;
}

// Kinds 0 and 1 have their own case; other values fall to the strong build, and kind 3 then
// overrides part of it. Build, seed and baldness are therefore shared by kinds 2 and 3, and a
// change to them alters both.
FigureLook zombieLook(int kind) {
  FigureLook l;
  l.zombie = true;
  l.eye = Rgba(250, 240, 120);
  switch (kind) {
    case 0:  // normal: a student in a grubby shirt
      l.skin = Rgba(150, 182, 128);
      l.skinShade = Rgba(104, 136, 100);
      l.hair = Rgba(70, 52, 40);
      l.hairLight = Rgba(100, 80, 60);
      l.top = Rgba(196, 200, 178);
      l.topShade = Rgba(146, 152, 136);
      l.bottom = Rgba(60, 74, 60);
      l.bottomShade = Rgba(40, 50, 42);
      l.legs = Rgba(60, 74, 60);
      l.shoe = Rgba(40, 34, 36);
      l.accent = Rgba(120, 30, 40);
      l.seed = 11;
      break;
    case 1:  // fast: lanky, in a red track suit
      l.skin = Rgba(160, 186, 196);
      l.skinShade = Rgba(116, 138, 156);
      l.hair = Rgba(44, 48, 44);
      l.hairLight = Rgba(86, 92, 84);
      l.top = Rgba(196, 58, 58);
      l.topShade = Rgba(140, 36, 44);
      l.bottom = Rgba(176, 50, 52);
      l.bottomShade = Rgba(120, 30, 36);
      l.legs = Rgba(176, 50, 52);
      l.shoe = Rgba(230, 230, 230);
      l.accent = Rgba(240, 240, 240);
      l.girth = 0.85f;
      l.scale = 1.05f;
      l.seed = 23;
      break;
    default:  // strong: the janitor, broad and bald
      l.skin = Rgba(150, 140, 166);
      l.skinShade = Rgba(108, 98, 128);
      l.hair = l.skin;
      l.hairLight = Rgba(180, 170, 196);
      l.top = Rgba(112, 84, 58);
      l.topShade = Rgba(80, 58, 42);
      l.bottom = Rgba(70, 78, 110);
      l.bottomShade = Rgba(48, 52, 80);
      l.legs = Rgba(70, 78, 110);
      l.shoe = Rgba(34, 30, 30);
      l.accent = Rgba(200, 160, 60);
      l.bald = true;
      l.scale = 1.3f;
      l.girth = 1.35f;
      l.seed = 37;
      if (kind == 3) {  // enraged: flushed skin, burning eyes
        l.skin = Rgba(204, 112, 112);
        l.skinShade = Rgba(150, 70, 80);
        // The hair colour was copied from the paler skin above and does not follow it, so it has
        // to be copied again after the skin changes.
        l.hair = l.skin;
        l.hairLight = Rgba(236, 150, 140);
        l.top = Rgba(96, 60, 44);
        l.eye = Rgba(255, 60, 40);
        l.glowingEyes = true;
      }
      break;
  }
  return l;
}

Image frame(int size, const FigureLook& look, const FigurePose& pose) {
  Image img(size, size);
  Figure::draw(img, look, pose);
  return img;
}

// A white crescent left by the blade: an arc of the given radius around (cx, cy).
void slashArc(Image& img, float cx, float cy, float r, float a0, float a1, float fade) {
  // Overlapping dots form the arc. The sine makes it swell in the middle and taper at both ends:
  // at full fade the thickness runs from 0.5 to 3.5 and back to 0.5. With y growing downwards,
  // positive angles lie below the centre, and the 0.8 flattens the circle.
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = a0 + (a1 - a0) * t;
    const float thick = std::sin(t * kPi) * 3.0f * fade + 0.5f;
    const float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.8f;
    img.blendEllipse(x, y, thick * 0.7f, thick * 0.7f, Rgba(255, 255, 255, static_cast<int>(230 * fade)));
  }
}

void paintGirl(SpriteSet& set) {
  const FigureLook look = girlLook();
  const int S = kGirlSize;
  const std::string P = "Player/";

  // Idle: breathing, katana lowered at her side.
  for (int i = 0; i < 4; ++i) {
    for (View v : {View::Front, View::Back}) {
      FigurePose p;
      p.view = v;
      p.bob = (i == 1 || i == 2) ? 1 : 0;
      p.armA = 0.35f;
      p.armB = 0.15f;
      p.swordAngle = v == View::Front ? 1.95f : 2.0f;
      p.blink = i == 3 && v == View::Front;
      const std::string name = v == View::Front ? "Girl_Idle_Front" : "Girl_Idle_Back";
      set.addFrame(P + name + "/" + name + "_", i, frame(S, look, p));
    }
  }
  // Run: six frames of a stride; the blade trails behind.
  for (int i = 0; i < 6; ++i) {
    // The phase divides by the frame count, so frame 6 would equal frame 0 and the loop closes
    // without a doubled frame.
    const float ph = i / 6.0f * 2 * kPi;
    const float sw = std::sin(ph);
    for (View v : {View::Front, View::Back, View::Side}) {
      FigurePose p;
      p.view = v;
      p.bob = std::abs(std::cos(ph)) < 0.5f ? 1.0f : -0.5f;
      if (v == View::Side) {
        // Seen from the side the legs swing in opposition, with both signs in use. The other views
        // use only positive values, lifting one leg at a time.
        p.legA = sw * 0.7f;
        p.legB = -sw * 0.7f;
        p.armA = -0.6f - sw * 0.3f;
        p.armB = sw * 0.8f;
        p.lean = 1.5f;
        p.swordAngle = 2.85f;
      } else {
        // The sine is about 0.87 in frames 1 and 2 and -0.87 in frames 4 and 5, so leg A gets
        // about 2.2, then leg B. In frames 0 and 3 it is near zero and the 0.3 threshold keeps
        // both at rest.
        p.legA = sw > 0.3f ? 2.5f * sw : 0;
        p.legB = sw < -0.3f ? -2.5f * sw : 0;
        p.armA = 0.4f + sw * 0.25f;
        p.armB = 0.3f - sw * 0.25f;
        p.swordAngle = v == View::Front ? 2.3f : 2.2f;
      }
      const std::string name = v == View::Front ? "Girl_Run_Front" : v == View::Back ? "Girl_Run_Back" : "Girl_Run_Side";
      set.addFrame(P + name + "/" + name + "_", i, frame(S, look, p));
    }
  }
  // Alert: drawing the stroke, blade raised and ready; a glint runs along it.
  for (int i = 0; i < 2; ++i) {
    for (View v : {View::Front, View::Back}) {
      FigurePose p;
      p.view = v;
      p.crouch = 1;
      p.bob = i;
      p.armA = 1.2f;
      p.armB = 0.9f;
      p.swordAngle = v == View::Front ? -0.9f : -2.2f;
      Image img = frame(S, look, p);
      if (i == 1) {
        // The glint sits at fixed pixels and does not follow the pose, so a change to the arms or
        // sword angle above means moving it by hand.
        const int gx = v == View::Front ? 24 : 14;
        img.set(gx, 14, Rgba(255, 255, 255));
        img.set(gx - 1, 14, Rgba(255, 255, 255, 160));
        img.set(gx + 1, 14, Rgba(255, 255, 255, 160));
        img.set(gx, 13, Rgba(255, 255, 255, 160));
        img.set(gx, 15, Rgba(255, 255, 255, 160));
      }
      const std::string name = v == View::Front ? "Girl_Alert_Front" : "Girl_Alert_Back";
      set.addFrame(P + name + "/" + name + "_", i, img);
    }
  }
  // Attack: the follow-through after the dash, the slash arc fading away.
  for (int i = 0; i < 4; ++i) {
    // Dividing by 3.5 rather than 3 keeps the last arc faintly visible: fade runs 1, 0.71, 0.43,
    // 0.14, which gives the final frame an alpha of 32.
    const float fade = 1.0f - i / 3.5f;
    for (View v : {View::Front, View::Back, View::Side}) {
      FigurePose p;
      p.view = v;
      p.crouch = i < 2 ? 2.0f : 1.0f;
      if (v == View::Side) {
        p.lean = i < 2 ? 3 : 2;
        p.legA = 0.6f;
        p.legB = -0.5f;
        p.armA = 1.45f - i * 0.15f;
        p.armB = -0.4f;
        p.swordAngle = 0.15f + i * 0.35f;
      } else {
        p.legA = 0;
        p.legB = 0;
        p.armA = 1.4f - i * 0.2f;
        p.armB = 0.6f;
        p.swordAngle = v == View::Front ? 0.5f + i * 0.35f : -0.6f - i * 0.2f;
      }
      Image img(S, S);
      // From behind, the stroke is on her far side, so the arc goes down first and the body covers
      // it. In the other two views it is drawn after the body and lies over her.
      if (v == View::Back) slashArc(img, 20, 18, 14, -2.6f, -0.5f, fade);
      Image body = frame(S, look, p);
      img.draw(body, 0, 0);
      if (v == View::Front) slashArc(img, 20, 28, 14, 0.1f, 2.9f, fade);
      if (v == View::Side) slashArc(img, 22, 24, 14, -1.3f, 1.4f, fade);
      const std::string name =
          v == View::Front ? "Girl_Attack_Front" : v == View::Back ? "Girl_Attack_Back" : "Girl_Attack_Side";
      set.addFrame(P + name + "/" + name + "_", i, img);
    }
  }
  // Hurt: a flinch that flickers white.
  for (int i = 0; i < 2; ++i) {
    FigurePose p;
    p.view = View::Front;
    p.bob = -1;
    p.headShift = -1;
    p.lean = -2;
    p.armA = 1.6f;
    p.armB = 1.3f;
    p.swordAngle = -0.3f;
    p.blink = true;
    Image img = frame(S, look, p);
    if (i == 1) {
      // The white copy is laid over the original at three quarters strength, so the drawing
      // underneath still shows through.
      Image flash = img;
      flash.silhouette(Rgba(255, 255, 255));
      flash.scaleAlpha(0.75f);
      img.draw(flash, 0, 0);
    }
    set.addFrame(P + "Girl_Hurt/Girl_Hurt_", i, img);
  }
  // Death: she staggers, sinks to her knees, falls and lies still as blood spreads.
  for (int i = 0; i < 8; ++i) {
    FigurePose p;
    p.view = View::Front;
    p.blink = true;
    p.armA = 0.5f;
    p.armB = 0.3f;
    // The figure holds the sword in frames 0 to 2 only. From frame 3 it is drawn on the floor
    // instead, and the two limits must move together or the katana doubles or vanishes.
    p.sword = i < 3;
    p.swordAngle = 2.4f;
    p.crouch = i == 0 ? 1 : i == 1 ? 3 : 5;
    p.lean = i == 0 ? -1 : 0;
    Image body = frame(S, look, p);
    Image img(S, S);
    // Frames 0 and 1 stay upright, 2 and 3 tip over, and from frame 4 on she lies at a quarter
    // turn. Pose, angle and offset no longer change after that; only the pool does.
    const float angle = i < 2 ? 0 : i == 2 ? 0.35f : i == 3 ? 0.95f : 1.5708f;
    if (i >= 4) {
      // A pool under her, growing frame by frame.
      const float r = 3.0f + (i - 4) * 2.5f;
      img.fillEllipse(20, S - 4, r * 1.6f, r * 0.6f, palette::kBloodDark);
      img.fillEllipse(20, S - 4.5f, r * 1.3f, r * 0.45f, palette::kBlood);
    }
    // The pivot is near her feet, so turning carries the body off to one side; the growing
    // negative dx brings it back towards the middle.
    Image turned = angle > 0 ? body.rotated(angle, 20, S - 3) : body;
    // Lying down she rests on the floor line, centred.
    const int dx = i >= 4 ? -15 : i == 3 ? -9 : i == 2 ? -2 : 0;
    const int dy = i >= 4 ? -1 : 0;
    img.draw(turned, dx, dy);
    if (i >= 3) {
      // The katana lies where she dropped it.
      img.thickLine(28, S - 3, 38, S - 6, 1.4f, palette::kBlade);
      img.thickLine(25, S - 2, 28, S - 3, 1.6f, palette::kHilt);
    }
    set.addFrame(P + "Girl_Die/GIrl_Die_", i, img);
  }
}

void paintZombie(SpriteSet& set, int kind, const std::string& prefix) {
  const FigureLook look = zombieLook(kind);
  // The strong kinds are drawn at scale 1.3 and get a larger canvas. Positions below are derived
  // from S so that they work for both sizes.
  const int S = kind >= 2 ? 48 : 40;
  const float reach = 1.35f;
  for (View v : {View::Front, View::Back, View::Side}) {
    const std::string dir = v == View::Front ? "Front" : v == View::Back ? "Back" : "Side";
    // Idle: a slow sway with arms half raised.
    for (int i = 0; i < 4; ++i) {
      FigurePose p;
      p.view = v;
      p.sword = false;
      // Over the four frames the sway is about 0, 1, 0, -1, so the idle loop returns smoothly to
      // its start. The arms take it with opposite signs.
      const float sway = std::sin(i / 4.0f * 2 * kPi);
      p.headShift = sway;
      p.bob = i % 2;
      p.lean = v == View::Side ? 1 : sway * 0.5f;
      p.armA = reach * 0.6f + sway * 0.1f;
      p.armB = reach * 0.55f - sway * 0.1f;
      p.mouth = i == 2 ? 0.5f : 0;
      set.addFrame(prefix + "/Idle_" + dir + "/Idle_" + dir + "_", i, frame(S, look, p));
    }
    // Walk: six frames of a dragging shamble, arms reaching.
    for (int i = 0; i < 6; ++i) {
      FigurePose p;
      p.view = v;
      p.sword = false;
      const float ph = i / 6.0f * 2 * kPi;
      const float sw = std::sin(ph);
      if (v == View::Side) {
        // The fast kind takes longer strides: its legs peak near 0.61, the others near 0.39.
        p.legA = sw * (kind == 1 ? 0.7f : 0.45f);
        p.legB = -sw * (kind == 1 ? 0.7f : 0.45f);
        p.lean = kind == 1 ? 3 : 2;
        p.armA = reach + sw * 0.15f;
        p.armB = reach - 0.1f - sw * 0.15f;
      } else {
        p.legA = sw > 0.3f ? 2.0f * sw : 0;
        p.legB = sw < -0.3f ? -2.0f * sw : 0;
        p.lean = sw;
        p.armA = reach + sw * 0.1f;
        p.armB = reach - sw * 0.1f;
      }
      p.bob = std::abs(std::cos(ph)) < 0.5f ? 1.0f : 0.0f;
      p.headShift = -sw * 0.8f;
      p.mouth = (i % 3 == 0) ? 0.5f : 0.0f;
      set.addFrame(prefix + "/Walk_" + dir + "/Walk_" + dir + "_", i, frame(S, look, p));
    }
    // Attack: rear back, lunge, bite, recover.
    for (int i = 0; i < 4; ++i) {
      FigurePose p;
      p.view = v;
      p.sword = false;
      // The three tables are indexed by frame: rear back, lunge, bite, recover. The mouth is open
      // for the first two and shut at index 2, the same frame that gets the bite marks below.
      const float lean[] = {-1.5f, 3.5f, 3.0f, 1.0f};
      const float arms[] = {reach + 0.6f, reach + 0.2f, reach, reach * 0.8f};
      const float mouth[] = {1.0f, 1.0f, 0.0f, 0.3f};
      // The full lean is for the side view; the others take 30 percent of it, so the lunge of 3.5
      // becomes 1.05.
      p.lean = v == View::Side ? lean[i] : lean[i] * 0.3f;
      p.bob = i == 0 ? -1.0f : i == 2 ? 1.0f : 0.0f;
      p.crouch = i == 1 || i == 2 ? 1.5f : 0.0f;
      p.armA = arms[i];
      p.armB = arms[i] - 0.15f;
      p.mouth = mouth[i];
      if (v == View::Side) {
        p.legA = i == 1 || i == 2 ? 0.5f : 0.1f;
        p.legB = i == 1 || i == 2 ? -0.4f : -0.1f;
      }
      Image img = frame(S, look, p);
      if (i == 2 && v != View::Back) {
        // A snap of the jaws.
        const int bx = v == View::Side ? S / 2 + 9 : S / 2;
        const int by = S - (kind >= 2 ? 21 : 15);
        img.blend(bx, by, Rgba(255, 255, 255, 200));
        img.blend(bx + 1, by - 1, Rgba(255, 255, 255, 140));
        img.blend(bx - 1, by + 1, Rgba(255, 255, 255, 140));
      }
      set.addFrame(prefix + "/Attack_" + dir + "/Attack_" + dir + "_", i, img);
    }
  }
}

}  // namespace

void CharacterPainter::paintAll(SpriteSet& set) {
  paintGirl(set);
  paintZombie(set, 0, "ZombieA");
  paintZombie(set, 1, "ZombieB");
  paintZombie(set, 2, "ZombieC");
  paintZombie(set, 3, "ZombieC_alt");
}

}  // namespace assetgen
