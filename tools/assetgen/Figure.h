#pragma once
// A small pixel-art humanoid: what it looks like (FigureLook) and how it
// stands in one frame (FigurePose). Feet stand on the picture's bottom row,
// centred, as the game anchors characters at their bottom centre.
#include "Image.h"

namespace assetgen {

enum class View { Front, Back, Side };  // Side faces right

struct FigureLook {
  Rgba skin, skinShade, hair, hairLight, top, topShade, bottom, bottomShade, legs, shoe, accent, eye;
  bool girl = false;      // skirt, sailor collar, ponytail, katana
  bool zombie = false;    // hunched, arms reaching, torn clothes
  bool bald = false;
  bool glowingEyes = false;
  float scale = 1.0f;     // overall size
  float girth = 1.0f;     // body width factor
  unsigned seed = 1;      // for the torn spots
};

struct FigurePose {
  View view = View::Front;
  float bob = 0;          // upper body down (+) / up (-), pixels
  float legA = 0, legB = 0;   // side: swing (radians, forward +); front/back: foot lift in pixels
  float armA = 0, armB = 0;   // arm angle from hanging (radians, forward/outward +); A is the sword arm
  float lean = 0;         // upper body shift towards the facing side (side view) or sideways (front)
  float headShift = 0;    // extra head shift
  float crouch = 0;       // hips lowered, pixels
  bool sword = true;      // the girl holds her katana
  float swordAngle = 2.6f;  // blade direction (radians, screen: 0 = right, pi/2 = down)
  float mouth = 0;        // zombie mouth opening 0..1
  bool blink = false;
};

class Figure {
 public:
  // Draws the figure into img with its feet centred on the bottom row.
  static void draw(Image& img, const FigureLook& look, const FigurePose& pose);
};

}  // namespace assetgen
