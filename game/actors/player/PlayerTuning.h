#pragma once
// The girl's numbers in one place: how fast she runs and climbs, what a slash
// takes and how the blade stops, what a hit and a hazard cost and how long
// they last, her shapes and her pictures' timing, her sounds' gains. Player
// plays by them; the bot reads the same ones to plan its runs and strokes.
#include <cstddef>

#include "game/objects/geometry/Vec2f.h"

struct PlayerTuning {
  // Running and climbing, pixels a second (`speed`), and the run
  // animation's frame time (`runFrameDelay`).
  static constexpr float speed = 200.0f;
  static constexpr float runFrameDelay = 0.12f;
  // A run slides along a wall only while the target is further than this
  // along the sliding axis (pixels).
  static constexpr float slideMargin = 5.0f;
  // The game runs at 60 frames a second: how far a run goes in one.
  static constexpr float framesPerSecond = 60.0f;
  static constexpr float runStep = speed / framesPerSecond;

  // `touchRect` (x, y, width, height in her own coordinates): a touch that
  // begins in it starts a slash drawing.
  static constexpr float touchRectX = -19.0f, touchRectY = -9.0f, touchRectWidth = 38.0f,
                         touchRectHeight = 42.0f;
  // Her body for the collision manager (origin and size).
  static constexpr vexlo::Vec2f bodyOrigin{-5.0f, -3.0f};
  static constexpr vexlo::Vec2f bodySize{10.0f, 30.0f};
  // The sprite's offset from the bottom-centre anchor, and her shadow's.
  static constexpr vexlo::Vec2f spriteOffset{0.0f, -3.0f};
  static constexpr vexlo::Vec2f shadowOffset{0.0f, -3.0f};
  static constexpr int shadowType = 1;
  static constexpr float shadowWidth = 10.0f, shadowHeight = 3.0f;
  // The dash's streak: thickness at its head and at its tail.
  static constexpr float trailHeadThickness = 15.0f;
  static constexpr float trailTailThickness = 0.0f;
  // Points of the streak kept behind her.
  static constexpr std::size_t trailLength = 10;

  // A drawing's first point on the path line sits this far above her feet.
  static constexpr vexlo::Vec2f pathLineStart{0.0f, 10.0f};
  // A new point of a drawing is kept once it is further from the last than
  // the square root of a tile's area over this (15 pixels on 30 × 30 tiles).
  static constexpr float pathSpacingDivisor = 4.0f;
  // What a cut takes from a zombie's life.
  static constexpr double cutDamage = 20.0;
  // Along a dash segment, the points furniture is cut at (shares of the segment).
  static constexpr float cutPointNear = 0.3f;
  static constexpr float cutPointFar = 0.7f;
  // The blade stops this far (pixels) after biting into furniture.
  static constexpr float bladeStop = 30.0f;
  // A dash that ends where she cannot stand steps back along its path by this much at a time.
  static constexpr float settleStep = 1.0f;
  // Without run data (test scenes): the default katana's cooldown and a full life.
  static constexpr float defaultAttackCooldown = 0.5f;
  static constexpr float defaultLife = 100.0f;

  // Life a hazard she runs onto takes, and how long a hit holds her; while
  // hit she is pushed back at this rate (share of the way a second).
  static constexpr float hazardDamage = 10.0f;
  static constexpr float hitDuration = 0.5f;
  static constexpr float hitPushRate = 5.0f;
  // The colour transition of a hit and the floor's preset fade (seconds).
  static constexpr float hitTransition = 0.01f;
  static constexpr float presetFade = 0.1f;

  // Climbing: from the stairs' ground into them (pixels, up or down the
  // screen), along to where she arrives on the other floor, and out.
  static constexpr float climbIn = 40.0f;
  static constexpr float climbArrival = 60.0f;
  static constexpr float climbOut = 70.0f;
  // How long "Top floor" shows.
  static constexpr float topFloorMessageSeconds = 1.0f;

  // Frame times of her pictures (seconds).
  static constexpr float idleFrameTime = 0.2f;
  static constexpr float alertFrameTime = 0.5f;
  static constexpr float attackFrameTime = 0.1f;
  static constexpr float hurtFrameTime = 0.05f;
  static constexpr float deathFrameTime = 0.2f;
  static constexpr float climbFrameTime = 0.2f;

  // Gains of her sounds (the pitch is drawn at random).
  static constexpr float drawGain = 0.75f;
  static constexpr float whooshGain = 0.75f;
  static constexpr float cutGain = 0.75f;
  static constexpr float hazardGain = 1.0f;
  static constexpr float electricGain = 1.0f;
  static constexpr float dashEndGain = 0.4f;
  static constexpr float dashEndWoodGain = 0.8f;
  static constexpr float biteGain = 0.6f;
  static constexpr float deathPitch = 1.0f, deathGain = 1.0f;
  // The music: faded out on her death; faded to a new floor's when she climbs.
  static constexpr float deathMusicFade = 1.0f, deathMusicDelay = 0.0f, deathMusicVolume = 1.0f;
  static constexpr float floorMusicFade = 0.5f, floorMusicDelay = 0.1f;
};
