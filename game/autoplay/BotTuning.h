#pragma once
// The bot's own numbers, shared by its parts; what it knows of the game's
// (how fast she runs, what a cut takes, the bodies) it reads from the game's
// tables.
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "game/actors/player/PlayerTuning.h"
#include "game/actors/zombies/ZombieKinds.h"
#include "game/objects/geometry/Vec2f.h"

namespace autoplay {

// Where the menu's buttons are, in design coordinates (y up).
constexpr vexlo::Vec2f kPlayButton{120.0f, 88.0f};
constexpr vexlo::Vec2f kStartButton{176.0f, 88.0f};
constexpr vexlo::Vec2f kWindowCentre{120.0f, 175.0f};
// Frames between the menu's steps: the buttons arrive with a short animation.
constexpr std::uint64_t kMenuWait = 75;
// Frames to let the main menu show after the run before the program ends.
constexpr std::uint64_t kEndFrames = 150;
// Frames after the outcome in which the results must have been left (the
// game over takes about 6 s before its buttons show, the count-up a few more).
constexpr std::uint64_t kEndLimit = 60 * 60;
// A zombie this close (pixels, to its feet) is slashed.
constexpr float kSlashReach = 160.0f;
// While the sword recharges, zombies closer than this are backed away from.
constexpr float kKeepAway = 75.0f;
// A zombie this close that no stroke reaches is run from, sword ready or not.
constexpr float kCornered = 45.0f;
// Frames a second of game time, and how far she runs in a frame.
constexpr float kFrameRate = PlayerTuning::framesPerSecond;
constexpr float kRunStep = PlayerTuning::runStep;
// Where a finger goes down to draw a slash: the middle of her touch area
// (her own coordinates), and the margin around that area a run's finger keeps.
constexpr vexlo::Vec2f kTouchMiddle{PlayerTuning::touchRectX + PlayerTuning::touchRectWidth / 2.0f,
                                    PlayerTuning::touchRectY + PlayerTuning::touchRectHeight / 2.0f};
constexpr float kTouchMargin = 7.0f;
// Closer than this a zombie bites across anything between them.
constexpr float kBiteClose = 20.0f;
// A winding stroke: the points the sword's power pays for (4 of its 100 a
// point), how far from one zombie the next may be, half the width of a
// crossing (a zombie is 10 pixels wide, 30 tall, and the game keeps a point
// only 15 pixels from the last), its two heights above the feet, what a cut
// takes, and how far the stroke lands from the zombie left nearest.
constexpr int kStrokePoints = 23;
constexpr float kChainReach = 80.0f;
constexpr float kCrossHalf = 17.0f;
constexpr std::pair<float, float> kCrossHeights[] = {{6.0f, 23.0f}, {1.0f, 17.0f}, {12.0f, 28.0f}};
constexpr float kCutDamage = static_cast<float>(PlayerTuning::cutDamage);
constexpr float kLandAway = 40.0f;
// Seconds of safety wanted where a stroke lands: the sword's cooldown, in
// which she cannot move, and a moment to run.
constexpr float kSafeLanding = 0.9f;
// The least of it a single slash must leave her.
constexpr float kSafeSlashLanding = 0.6f;
// Strokes at a zombie that do not hurt it before it is left alone, and for how long.
constexpr int kFutileStrokes = 3;
constexpr std::uint64_t kIgnoreFrames = 60 * 8;
// Strokes at one piece of furniture after which it counts as uncuttable.
constexpr int kFutileCuts = 6;
// Frames a finger needs before she is safe: the drawing's points one a
// frame, the lift, the frame the dash starts (she cannot be bitten while she
// dashes) and a frame to spare.
constexpr int kDrawSpare = 4;
// The fewest points worth drawing when a bite is near: in, across and out.
constexpr int kShortestStroke = 5;
// A bite sooner than this, in seconds, is run from when no stroke stops it in time.
constexpr float kEvadeSeconds = 0.45f;
// How far she runs to make a bite miss.
constexpr float kEvadeRun = 55.0f;
// The most a zombie walks in a frame: the fastest kind's step, with room to spare.
constexpr float kZombieStepMax = fastestZombieSpeed() / PlayerTuning::framesPerSecond * 1.5f;
// Stroke points: further apart than the game's 15-pixel sampling.
constexpr float kStrokeStep = 16.0f;
// The share of her life below which she uses an item even when part of it
// is wasted.
constexpr float kLowLife = 0.4f;
// Gold worth a visit to a vending machine (a burger), and the more gold that
// makes a machine already used worth another.
constexpr int kShoppingGold = 30;
// Frames a vending machine's or the locker's window takes to open, between
// taps on its buttons, and the taps after which it is closed whatever happened.
constexpr std::uint64_t kWindowOpening = 40;
constexpr std::uint64_t kWindowTapGap = 20;
constexpr int kWindowTaps = 16;
// Frames a detour to a machine or the locker may take before it is dropped,
// and the farthest one, in cells.
constexpr std::uint64_t kDetourFrames = 60 * 45;
// Frames without a plan for a detour after which the next one is a new detour.
constexpr std::uint64_t kDetourPause = 120;
constexpr int kDetourCells = 12;
constexpr int kDetourSlack = 4;
constexpr std::uint64_t kFloorDetourFrames = 60 * 60;
// Where a touch meets the world and nothing else, in design coordinates.
struct Area {
  float minX, minY, maxX, maxY;
  bool contains(vexlo::Vec2f p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};
constexpr Area kSafeArea{12.0f, 135.0f, 228.0f, 295.0f};
// Farthest waypoint along a walk, in tiles.
constexpr std::size_t kWaypointTiles = 6;
// Penned zombies: how far from its body the points of a stroke at one are
// looked for (pixels, on a grid of that step), and how far she may stand.
constexpr float kPenReach = 45.0f;
constexpr float kPenGrid = 5.0f;
constexpr float kPenStand = 80.0f;
// Where she stands by a pen with no stroke into it (pixels from its zombie),
// and how long at each spot (frames).
constexpr float kRoamNear = 40.0f;
constexpr float kRoamFar = 110.0f;
constexpr std::uint64_t kRoamFrames = 60 * 4;
// How far from a zombie she waits for it to come off a wall (pixels).
constexpr float kLureNear = 60.0f;
constexpr float kLureFar = 140.0f;

inline float length(vexlo::Vec2f v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

using Key = std::pair<int, int>;            // a tile: col, row
using CellKey = std::tuple<int, int, int>;  // floor, col, row

}  // namespace autoplay
