/*
 * Paints one humanoid frame from a look and a pose. Figure::draw works out the heights of hips,
 * shoulders and head from the bottom row upwards, stores them in a Frame and hands that to one
 * painter per body part. The painters write to the same scratch layer, so later calls cover
 * earlier ones and the call order stands for depth. Arms and sword both take the hand position
 * from armPoints. At the end the layer gets its ink outline and is laid over the caller's image.
 */
#include "Figure.h"

#include <cmath>

#include "Palette.h"
#include "Random.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// Lives for one draw call and holds references to the layer, look and pose, so it must not outlive
// them. It is filled as an aggregate, so the field order has to match the initialiser in
// Figure::draw. Heights are rows counted downwards: a smaller y is higher up.
struct Frame {
  Image& img;
  const FigureLook& look;
  const FigurePose& pose;
  float s;       // scale
  float cx;      // centre x
  float footY;   // bottom row
  float hipY, shoulderY, headCY, headR, torsoW;
};

void limb(Image& img, float x0, float y0, float x1, float y1, float w, Rgba c) { img.thickLine(x0, y0, x1, y1, w, c); }

// legA lifts the foot on the left of the screen, legB the one on the right. With no lift the shoe
// starts at footY - 2 and is two rows high, so it fills the last two rows of the picture. The hips
// sit at 0.8 of the foot spread, which lets the legs widen slightly downwards.
void drawLegsFront(Frame& f) {
  const float spread = 2.2f * f.s * f.look.girth;
  const float w = 3.0f * f.s * (f.look.zombie ? 1.0f : 0.9f);
  for (int side = -1; side <= 1; side += 2) {
    const float lift = side < 0 ? f.pose.legA : f.pose.legB;
    const float fx = f.cx + side * spread - 0.5f;
    const float fy = f.footY - 1 - lift;
    limb(f.img, f.cx + side * spread * 0.8f - 0.5f, f.hipY, fx, fy - 1, w, f.look.legs);
    f.img.fillRect(static_cast<int>(std::round(fx - w / 2)), static_cast<int>(std::round(fy - 1)),
                   static_cast<int>(std::round(w)), 2, f.look.shoe);
  }
}

void drawLegsSide(Frame& f) {
  const float len = f.footY - f.hipY;
  const float w = 3.0f * f.s;
  // Back leg first (darker), then the front leg.
  for (int i = 0; i < 2; ++i) {
    const float a = i == 0 ? f.pose.legB : f.pose.legA;
    const float hx = f.cx + f.pose.lean * 0.3f;
    // The angle is measured from hanging straight down, so the sine carries the foot forward and
    // the cosine gives its depth below the hip.
    float fx = hx + std::sin(a) * len;
    float fy = f.hipY + std::cos(a) * len;
    // At scale 1 a swing of -0.5 lifts the foot by 2 extra rows; a leg at -0.15 or further forward
    // stays straight.
    if (a < -0.15f) fy -= (-a) * 4 * f.s;  // a leg swinging back bends at the knee
    // At angle 0 the foot would come out on footY itself, too low for the two-row shoe, so it is
    // held one row higher.
    fy = std::min(fy, f.footY - 1);
    const Rgba c = i == 0 ? f.look.legs.shade(-0.3f) : f.look.legs;
    limb(f.img, hx, f.hipY, fx, fy - 1, w, c);
    f.img.fillRect(static_cast<int>(std::round(fx - 1)), static_cast<int>(std::round(fy - 1)),
                   static_cast<int>(std::round(3 * f.s)), 2, i == 0 ? f.look.shoe.shade(-0.3f) : f.look.shoe);
  }
}

void drawTorso(Frame& f) {
  const View v = f.pose.view;
  const float lean = v == View::Side ? f.pose.lean : f.pose.lean * 0.5f;
  const float w = v == View::Side ? f.torsoW * 0.7f : f.torsoW;
  const float top = f.shoulderY, bottom = f.hipY + 1;
  // The lean moves the top corners while the bottom ones stay centred on cx, so the torso shears
  // and keeps its place on the legs. In side view a lean of 2 shifts the shoulders by 1.2 pixels.
  const float x0 = f.cx - w / 2 + lean * 0.6f, x1 = f.cx + w / 2 + lean * 0.6f;
  const float bx0 = f.cx - w / 2, bx1 = f.cx + w / 2;
  f.img.fillPolygon({x0, top, x1, top, bx1, bottom, bx0, bottom}, f.look.top);
  // Shading on the side away from the moonlight (upper left).
  f.img.fillPolygon({x1 - 2 * f.s, top, x1, top, bx1, bottom, bx1 - 2 * f.s, bottom}, f.look.topShade);
  if (f.look.girl) {
    // Sailor collar and scarf.
    if (v == View::Front) {
      f.img.fillRect(static_cast<int>(x0), static_cast<int>(top), static_cast<int>(w + 0.5f), 2, f.look.bottom);
      const float mx = (x0 + x1) / 2;
      f.img.fillPolygon({mx - 2.5f, top + 1, mx + 2.5f, top + 1, mx, top + 5}, f.look.accent);
    } else if (v == View::Back) {
      f.img.fillRect(static_cast<int>(x0), static_cast<int>(top), static_cast<int>(w + 0.5f), 4, f.look.bottom);
      f.img.fillRect(static_cast<int>(x0), static_cast<int>(top + 3), static_cast<int>(w + 0.5f), 1,
                     palette::kShirt);
    } else {
      f.img.fillRect(static_cast<int>(x0), static_cast<int>(top), static_cast<int>(w * 0.6f), 3, f.look.bottom);
      f.img.set(static_cast<int>(x1 - 1), static_cast<int>(top + 2), f.look.accent);
      f.img.set(static_cast<int>(x1 - 1), static_cast<int>(top + 3), f.look.accent);
    }
    // Pleated skirt.
    const float sy = f.hipY - 1, sh = 4.5f * f.s;
    const float flare = v == View::Side ? 1.5f : 2.0f;
    f.img.fillPolygon({bx0 - 0.5f, sy, bx1 + 0.5f, sy, bx1 + flare, sy + sh, bx0 - flare, sy + sh}, f.look.bottom);
    for (float px = bx0; px < bx1 + 1; px += 2.0f)
      f.img.set(static_cast<int>(px), static_cast<int>(sy + sh - 1), f.look.bottomShade);
  } else {
    // Trousers top and belt.
    f.img.fillRect(static_cast<int>(bx0), static_cast<int>(f.hipY - 1), static_cast<int>(w + 0.5f), 3, f.look.bottom);
    f.img.fillRect(static_cast<int>(bx0), static_cast<int>(f.hipY - 1), static_cast<int>(w + 0.5f), 1,
                   f.look.bottomShade);
    if (f.look.zombie) {
      // Torn cloth and old blood.
      Random r(f.look.seed * 7919u + static_cast<unsigned>(v));
      // The seed comes from the look and the view alone, so the frames of one walk start from the
      // same random sequence instead of fresh noise. Positions count from bx0 and top, so the
      // spots move with the body. The first spot is blood with a second drop diagonally below it;
      // the other two show skin.
      for (int i = 0; i < 3; ++i) {
        const int tx = static_cast<int>(bx0) + r.range(0, static_cast<int>(w) - 1);
        const int ty = static_cast<int>(top) + r.range(2, static_cast<int>(bottom - top) - 2);
        f.img.set(tx, ty, i == 0 ? palette::kBloodDark : f.look.skinShade);
        if (i == 0) f.img.set(tx + 1, ty + 1, palette::kBlood);
      }
      // A ragged hem.
      for (float px = bx0; px < bx1; px += 3.0f) f.img.set(static_cast<int>(px), static_cast<int>(bottom - 2), Rgba());
      f.img.set(static_cast<int>(f.cx), static_cast<int>(top + 2), f.look.accent);
      f.img.set(static_cast<int>(f.cx), static_cast<int>(top + 3), f.look.accent);
    }
  }
}

// Works from back to front: ponytail, skin ellipse, hair, then the face. The back view returns
// before the face is reached. Positions are fractions of the head radius, so most features follow
// the figure's scale, while the eyes and mouth keep sizes in whole pixels.
void drawHead(Frame& f) {
  const View v = f.pose.view;
  const float lean = (v == View::Side ? f.pose.lean : f.pose.lean * 0.5f) + f.pose.headShift;
  const float hx = f.cx + lean, hy = f.headCY;
  const float r = f.headR;
  Image& img = f.img;
  if (f.look.girl && v != View::Front) {
    // Ponytail behind the head.
    const float tx = v == View::Side ? hx - r - 1 : hx;
    // The tip moves against bob and lean, so the hair trails the body. With bob 2 and lean 1 the
    // swing is -1.3, and the fixed 2 pixels for the side view put the tip 3.3 pixels behind the
    // root.
    const float swing = v == View::Side ? -f.pose.bob * 0.5f - f.pose.lean * 0.3f : 0;
    img.thickLine(tx, hy - r * 0.4f, tx + swing - (v == View::Side ? 2 : 0), hy + r * 1.5f, 2.6f * f.s, f.look.hair);
  }
  img.fillEllipse(hx, hy, r, r * 0.95f, f.look.skin);
  if (v == View::Back) {
    if (!f.look.bald) img.fillEllipse(hx, hy, r, r * 0.95f, f.look.hair);
    else {
      // A bald head from behind: the nape in shadow, a shine on the crown.
      img.fillRect(static_cast<int>(hx - r * 0.7f), static_cast<int>(hy + r * 0.5f), static_cast<int>(r * 1.4f + 1), 2,
                   f.look.skinShade);
      img.set(static_cast<int>(hx - r * 0.3f), static_cast<int>(hy - r * 0.6f), f.look.skin.shade(0.35f));
    }
    if (f.look.girl) {
      img.fillRect(static_cast<int>(hx - r), static_cast<int>(hy), static_cast<int>(2 * r), static_cast<int>(r + 1),
                   f.look.hair);
      img.set(static_cast<int>(hx), static_cast<int>(hy - r * 0.5f), palette::kScarf);  // hair tie
      img.set(static_cast<int>(hx - 1), static_cast<int>(hy - r * 0.5f), palette::kScarf);
    }
    img.set(static_cast<int>(hx - r * 0.5f), static_cast<int>(hy - r * 0.6f), f.look.hairLight);
    return;
  }
  const int eyeY = static_cast<int>(std::round(hy + r * 0.2f));
  if (v == View::Front) {
    if (!f.look.bald) {
      // Hair cap and fringe.
      img.fillEllipse(hx, hy - r * 0.6f, r * 1.02f, r * 0.58f, f.look.hair);
      if (f.look.girl) {
        img.fillRect(static_cast<int>(hx - r), static_cast<int>(hy - r * 0.4f), 2, static_cast<int>(r * 1.7f),
                     f.look.hair);
        img.fillRect(static_cast<int>(hx + r - 2), static_cast<int>(hy - r * 0.4f), 2, static_cast<int>(r * 1.7f),
                     f.look.hair);
        img.set(static_cast<int>(hx - 2), static_cast<int>(hy - r * 0.05f), f.look.hair);  // a strand of fringe
        img.set(static_cast<int>(hx + 1), static_cast<int>(hy - r * 0.05f), f.look.hair);
      } else if (f.look.zombie) {
        img.set(static_cast<int>(hx + 1), static_cast<int>(hy - r * 0.05f), f.look.hair);  // a loose lock
      }
    } else {
      img.set(static_cast<int>(hx - r * 0.4f), static_cast<int>(hy - r * 0.6f), f.look.skin.shade(0.3f));
    }
    img.set(static_cast<int>(hx - r * 0.6f), static_cast<int>(hy - r * 0.6f), f.look.hairLight);
    // The offsets differ because a pixel extends to the right of its coordinate. With hx 16 and r
    // 5.6 the eyes land in columns 13 and 18, which lie evenly on both sides of 16.
    const int ex0 = static_cast<int>(std::round(hx - r * 0.45f)), ex1 = static_cast<int>(std::round(hx + r * 0.3f));
    // An open eye is two rows high; a blink keeps just the lower row, so the eye closes downwards.
    if (f.pose.blink) {
      img.set(ex0, eyeY + 1, f.look.eye);
      img.set(ex1, eyeY + 1, f.look.eye);
    } else {
      img.fillRect(ex0, eyeY, 1, 2, f.look.eye);
      img.fillRect(ex1, eyeY, 1, 2, f.look.eye);
      if (f.look.glowingEyes) {
        img.set(ex0 - 1, eyeY, Rgba(255, 90, 60, 160));
        img.set(ex1 + 1, eyeY, Rgba(255, 90, 60, 160));
      }
    }
    if (f.look.girl) {
      img.set(ex0 - 1, eyeY + 2, Rgba(240, 150, 150));
      img.set(ex1 + 1, eyeY + 2, Rgba(240, 150, 150));
    }
    if (f.look.zombie) {
      // Sunken sockets round the eyes, old blood down the chin.
      img.set(ex0, eyeY - 1, f.look.skinShade);
      img.set(ex1, eyeY - 1, f.look.skinShade);
      img.set(ex0 + 1, eyeY, f.look.skinShade);
      img.set(ex1 - 1, eyeY, f.look.skinShade);
      img.set(static_cast<int>(hx + 1), eyeY + 5, palette::kBlood);
      const int my = eyeY + 3;
      // The mouth is 1 to 3 rows high for an opening of 0 to 1. An opening of 0.2 still rounds to
      // one row, and from 0.25 on there are two, which is when the teeth appear. At three rows it
      // covers the blood pixel set above.
      const int mh = 1 + static_cast<int>(std::round(f.pose.mouth * 2));
      img.fillRect(static_cast<int>(hx - 1), my, 3, mh, Rgba(70, 14, 24));
      if (mh > 1) img.set(static_cast<int>(hx), my, Rgba(230, 220, 190));  // teeth
    }
  } else {  // side, facing right
    if (!f.look.bald) {
      // The hair is centred behind and above the middle of the head, which leaves the lower right
      // of the skin ellipse free for the face.
      img.fillEllipse(hx - r * 0.25f, hy - r * 0.45f, r * 0.95f, r * 0.65f, f.look.hair);
      img.fillRect(static_cast<int>(hx - r), static_cast<int>(hy - r * 0.3f), static_cast<int>(r),
                   static_cast<int>(r * (f.look.girl ? 1.4f : 0.9f)), f.look.hair);
    } else {
      img.set(static_cast<int>(hx - r * 0.3f), static_cast<int>(hy - r * 0.6f), f.look.skin.shade(0.3f));
    }
    img.set(static_cast<int>(hx - r * 0.5f), static_cast<int>(hy - r * 0.6f), f.look.hairLight);
    const int ex = static_cast<int>(std::round(hx + r * 0.45f));
    if (f.pose.blink) img.set(ex, eyeY + 1, f.look.eye);
    else img.fillRect(ex, eyeY, 1, 2, f.look.eye);
    if (f.look.glowingEyes) img.set(ex + 1, eyeY, Rgba(255, 90, 60, 180));
    img.set(static_cast<int>(std::round(hx + r)), eyeY + 1, f.look.skin);  // nose
    if (f.look.zombie) {
      const int mh = 1 + static_cast<int>(std::round(f.pose.mouth * 2));
      img.fillRect(static_cast<int>(hx + r * 0.4f), eyeY + 3, 2, mh, Rgba(70, 14, 24));
    }
  }
}

// Shoulder and hand of one arm; side = -1 (viewer's left) or +1.
void armPoints(const Frame& f, int side, float angle, float& sx, float& sy, float& hx, float& hy) {
  const View v = f.pose.view;
  const float len = (f.look.zombie ? 8.0f : 7.0f) * f.s;
  const float lean = v == View::Side ? f.pose.lean * 0.6f : f.pose.lean * 0.3f;
  sy = f.shoulderY + 1.5f * f.s;
  if (v == View::Side) {
    sx = f.cx + lean + (side < 0 ? -0.5f : 0.5f);
    // Angle 0 hangs the hand straight below the shoulder; a quarter turn holds it level, pointing
    // right.
    hx = sx + std::sin(angle) * len;
    hy = sy + std::cos(angle) * len;
  } else {
    sx = f.cx + side * (f.torsoW / 2 + 0.5f) + lean;
    if (f.look.zombie) {
      // Reaching arms come towards the viewer: foreshortened, hands at chest height.
      const float reach = std::sin(angle);
      hx = sx - side * reach * 1.5f;
      // At a quarter turn the hand hangs only 0.3 of the arm length below the shoulder: 2.4 rows
      // for a length of 8.
      hy = sy + len * (1 - reach * 0.7f);
    } else {
      hx = sx + side * std::sin(angle) * len;
      hy = sy + std::cos(angle) * len;
    }
  }
}

void drawArm(Frame& f, int side, float angle, bool dark) {
  float sx, sy, hx, hy;
  armPoints(f, side, angle, sx, sy, hx, hy);
  const Rgba sleeve = dark ? f.look.topShade : f.look.top;
  const float w = 2.2f * f.s * (f.look.girth > 1.1f ? 1.3f : 1.0f);
  // The elbow is simply the midpoint, so the arm is always straight: sleeve to the middle, then a
  // slightly thinner bare forearm.
  limb(f.img, sx, sy, (sx + hx) / 2, (sy + hy) / 2, w, sleeve);
  limb(f.img, (sx + hx) / 2, (sy + hy) / 2, hx, hy, w * 0.9f, dark ? f.look.skinShade : f.look.skin);
}

void drawSword(Frame& f) {
  float sx, sy, hx, hy;
  // Side and angle must match the call that draws the sword arm in Figure::draw, or the hilt would
  // float away from the hand.
  armPoints(f, f.pose.view == View::Side ? 1 : -1, f.pose.armA, sx, sy, hx, hy);
  const float a = f.pose.swordAngle;
  const float len = 15.0f * f.s;
  const float dx = std::cos(a), dy = std::sin(a);
  // Hilt behind the hand, guard, then the blade.
  f.img.thickLine(hx - dx * 3, hy - dy * 3, hx, hy, 1.6f, palette::kHilt);
  f.img.set(static_cast<int>(hx + dx), static_cast<int>(hy + dy), palette::kGuard);
  // With the default angle of 2.6 and scale 1 the tip lies about 12.9 pixels left of the hand and
  // 7.7 below it.
  f.img.thickLine(hx + dx * 1.5f, hy + dy * 1.5f, hx + dx * len, hy + dy * len, 1.4f, palette::kBlade);
  f.img.line(static_cast<int>(hx + dx * 2), static_cast<int>(hy + dy * 2 + 1), static_cast<int>(hx + dx * len * 0.8f),
             static_cast<int>(hy + dy * len * 0.8f + 1), palette::kBladeShade);
}

}  // namespace

void Figure::draw(Image& img, const FigureLook& look, const FigurePose& pose) {
  // Drawing on an empty layer of the same size keeps coordinates equal to those of img and lets
  // the outline follow the figure alone, not what img already holds.
  Image layer(img.width(), img.height());
  Frame f{layer, look, pose, look.scale, img.width() / 2.0f, static_cast<float>(img.height()), 0, 0, 0, 0, 0};
  const float s = look.scale;
  const float hunch = look.zombie ? 1.5f * s : 0;
  // Worked example for height 32, scale 1, a neutral pose and neither girl nor zombie: hips at
  // 23.5, shoulders at 15, head centre at 11 with radius 5. Crouch enters here, so it lowers
  // shoulders and head as well.
  f.hipY = f.footY - 8.5f * s + pose.crouch;
  f.shoulderY = f.hipY - 8.5f * s + pose.bob * 0.5f + hunch;
  f.headR = (look.girl ? 5.6f : 5.0f) * s * (look.zombie && look.girth > 1.1f ? 0.85f : 1.0f);
  f.headCY = f.shoulderY - f.headR + 1.0f + pose.bob * 0.5f + (look.zombie ? 0.5f * s : 0);
  f.torsoW = 7.5f * s * look.girth;
  // Added only after the shoulders were derived from the hips. A bob of 2 thus moves the hips by
  // 0.6, the shoulders by 1 and the head by 2, while the feet stay put; done earlier, it would
  // count twice further up.
  f.hipY += pose.bob * 0.3f;

  const View v = pose.view;
  // Angles between 0 and pi point the blade down the screen. Seen from behind, such a sword is
  // painted first so that the body covers it.
  const bool swordBehind = look.girl && pose.sword && v == View::Back && pose.swordAngle > 0 && pose.swordAngle < kPi;
  if (swordBehind) drawSword(f);
  // The far arm, then legs and body, head, near arm and sword.
  if (v == View::Side) drawArm(f, -1, pose.armB, true);
  if (v == View::Side) drawLegsSide(f);
  else drawLegsFront(f);
  // A zombie's arms reach towards the viewer, so they go over torso and head; other figures get
  // them before the torso, which then overlaps the shoulders.
  if (v != View::Side && look.zombie) {
    drawTorso(f);
    drawHead(f);
    drawArm(f, -1, pose.armA, false);
    drawArm(f, 1, pose.armB, false);
  } else {
    if (v != View::Side) {
      drawArm(f, -1, pose.armA, v == View::Back);
      drawArm(f, 1, pose.armB, v == View::Back);
    }
    drawTorso(f);
    drawHead(f);
    if (v == View::Side) drawArm(f, 1, pose.armA, false);
  }
  if (look.girl && pose.sword && !swordBehind) drawSword(f);
  // Has to come after the last body part, so that the ink runs round the whole silhouette and not
  // round single limbs.
  layer.outline(palette::kInk);
  img.draw(layer, 0, 0);
}

}  // namespace assetgen
