#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/base/PortableMath.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/zombies/Zombie.h"
#include "game/run/RunMonitor.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameItemButton.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameGuiLocker.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;
namespace plugin_Morvalen = vexlo::plugin_Morvalen;

namespace autoplay {

namespace {

// Where the menu's buttons are, in design coordinates (y up).
constexpr Vec2f kPlayButton{120.0f, 88.0f};
constexpr Vec2f kStartButton{176.0f, 88.0f};
constexpr Vec2f kWindowCentre{120.0f, 175.0f};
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
// How far she runs in a frame (200 pixels a second).
constexpr float kRunStep = 200.0f / 60.0f;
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
constexpr float kCutDamage = 20.0f;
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
// The most a zombie walks in a frame.
constexpr float kZombieStepMax = 1.5f;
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
  bool contains(Vec2f p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};
constexpr Area kSafeArea{12.0f, 135.0f, 228.0f, 295.0f};
// Farthest waypoint along a walk, in tiles.
constexpr std::size_t kWaypointTiles = 6;

float length(Vec2f v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

using Key = std::pair<int, int>;
using CellKey = std::tuple<int, int, int>;  // floor, col, row

// A zombie's body as a slash meets it: 10 pixels wide, 30 tall above its
// feet, taken a little smaller so that a crossing found here is one there.
struct Body {
  float x0, y0, x1, y1;
  explicit Body(Vec2f feet) : x0(feet.x - 3.5f), y0(feet.y + 1.5f), x1(feet.x + 3.5f), y1(feet.y + 28.5f) {}
  Vec2f centre() const { return Vec2f((x0 + x1) / 2.0f, (y0 + y1) / 2.0f); }
  // The segment from a to b runs through it (for 2 pixels at least).
  bool crossedBy(Vec2f a, Vec2f b) const {
    const Vec2f d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
      if (std::fabs(p[i]) < 1e-6f) {
        if (q[i] < 0.0f) return false;
        continue;
      }
      const float t = q[i] / p[i];
      if (p[i] < 0.0f)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return (t1 - t0) * length(d) >= 2.0f;
  }
};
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

}  // namespace

AutoPlayer::AutoPlayer(RunMonitor& monitor, Send send) : monitor_(monitor), send_(std::move(send)) {
  frameToken_ = vexlo::GameEngine::instance()->onUpdate.registerObserver([this](float) { update(); });
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::touch(engine::InputEvent::Kind kind, Vec2f scene) {
  engine::InputEvent event;
  event.kind = kind;
  event.id = 0;
  event.location = {scene.x, scene.y};
  send_(event);
}

// A finger down at `start` (scene coordinates), then through `points` (the
// level's) one a frame, lifted at the last; the bot waits until it has played.
void AutoPlayer::stroke(const Level& level, Vec2f start, const std::vector<Vec2f>& points) {
  touch(engine::InputEvent::Kind::TouchDown, start);
  std::uint64_t frame = 0;
  for (const Vec2f& p : points) {
    engine::InputEvent move;
    move.kind = engine::InputEvent::Kind::TouchMove;
    const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(p);
    move.location = {scene.x, scene.y};
    pending_.push_back({frame_ + ++frame, move});
  }
  engine::InputEvent up = pending_.back().second;
  up.kind = engine::InputEvent::Kind::TouchUp;
  pending_.push_back({frame_ + frame + 1, up});
  busyUntil_ = frame_ + frame + 2;
  lastTap_ = frame_;
}

void AutoPlayer::tap(Vec2f scene) {
  // Down and up before the same frame: a tap, as a quick finger makes.
  touch(engine::InputEvent::Kind::TouchDown, scene);
  touch(engine::InputEvent::Kind::TouchUp, scene);
  lastTap_ = frame_;
}

void AutoPlayer::update() {
  ++frame_;
  while (!pending_.empty() && pending_.front().first <= frame_) {
    send_(pending_.front().second);
    pending_.pop_front();
  }
  if (finished_) return;
  const RunStatus& run = monitor_.status();
  if (run.outcome != RunOutcome::Running || run.ended) {
    if (!outcomeAt_) outcomeAt_ = frame_;
    GameSceneContext* game = run.ended ? nullptr : RunMonitor::runningGame();
    if (game && frame_ - outcomeAt_ < kEndLimit) {
      if (frame_ >= busyUntil_) playEnd(*game);
      return;
    }
    if (game && !endAt_) engine::logWarning("autoplay", "the run's results did not end; stopping");
    if (!endAt_) endAt_ = frame_ + kEndFrames;
    if (frame_ >= endAt_) finished_ = true;
    return;
  }
  GameSceneContext* game = RunMonitor::runningGame();
  if (game && engine::logTrace()) traceHurt(*game);
  if (frame_ < busyUntil_) return;
  // While one scene gives way to the next the engine takes no touches: a
  // stroke then is lost, and furniture it was meant for would be taken for
  // furniture no stroke cuts.
  if (engine::Director::instance().inTransition()) return;
  if (game) {
    playRun(*game);
  } else {
    playMenu();
  }
}

void AutoPlayer::playMenu() {
  // "Play", then "START" on the mission window; tried again if the run did not start.
  if (frame_ < menuAt_) return;
  if (menuStep_ % 2 == 0) {
    tap(kPlayButton);
  } else {
    tap(kStartButton);
  }
  ++menuStep_;
  menuAt_ = frame_ + kMenuWait;
}

void AutoPlayer::noteProgress(GameSceneContext& game) {
  const RunStatus& run = monitor_.status();
  Player* player = game.getPlayer();
  const void* room = player && player->currentTile ? player->currentTile->room : nullptr;
  if (progressAt_ == 0 || run.floorReached != lastFloor_ || run.kills != lastKills_ ||
      (room && roomsSeen_.insert(room).second)) {
    progressAt_ = frame_;
    lastFloor_ = run.floorReached;
    lastKills_ = run.kills;
  }
  lastRoom_ = room;
  // Strokes are aimed through the camera, which trails her and shakes.
  if (const Camera* camera = game.getCamera()) {
    if (length(camera->position - cameraAt_) > 0.05f) cameraMovedAt_ = frame_;
    cameraAt_ = camera->position;
  }
  if (frame_ - progressAt_ > kStuckFrames) {
    stuck_ = true;
    finished_ = true;
    engine::logWarning("autoplay", "stuck: no new room, kill or floor for " +
                                       std::to_string(kStuckFrames / 60) + " s of game time");
  }
}

void AutoPlayer::playRun(GameSceneContext& game) {
  Level* level = game.getLevel();
  Player* player = game.getPlayer();
  if (!level || !player || !player->sprite) return;
  trackZombies(*level);
  noteProgress(game);
  if (finished_) return;
  if (game.getStateMachine().getCurrentState() == game.getMessageState()) {
    playWindow(game);
    return;
  }
  window_ = nullptr;
  if (PlayerData* data = game.getPlayerData()) {
    gold_ = data->gold;
    bagItems_ = data->inventory ? static_cast<int>(data->inventory->bag.size()) : 0;
    bagHasRoom_ = data->inventory && bagItems_ < data->inventory->bagCapacity;
  }
  if (game.getStateMachine().getCurrentState() != game.getGameState()) return;
  for (const char* busy :
       {"drawState", "attackState", "hitState", "climbStairStateIn", "climbStairStateOut", "deadState"})
    if (player->isInState(busy)) return;
  if (!player->inputEnabled) return;
  if (evade(*level, *player)) {
    lastAction_ = "evading a bite";
  } else if (useItem(game)) {
    lastAction_ = "using an item";
  } else if (windThrough(*level, *player)) {
    lastAction_ = "a winding stroke";
  } else if (slashNearZombie(game, *level, *player)) {
    lastAction_ = "a slash";
  } else if (keepAway(*level, *player)) {
    lastAction_ = "backing away";
  } else if (keepAway(*level, *player, kCornered)) {
    // Too close to one she cannot cut from here: get out of its reach.
    lastAction_ = "getting out of reach";
  } else if (tapBalloon(*level, *player)) {
    lastAction_ = "a balloon";
  } else {
    lastAction_ = "walking";
    walk(game, *level, *player);
  }
}

void AutoPlayer::traceHurt(GameSceneContext& game) {
  // What hurt her: the nearest zombie and what it and she were doing.
  Level* levelp = game.getLevel();
  Player* playerp = game.getPlayer();
  PlayerData* data = game.getPlayerData();
  if (!levelp || !playerp || !data || !playerp->machine.getCurrentState()) return;
  Level& level = *levelp;
  Player& player = *playerp;
  const std::string was = lastState_;
  lastState_ = player.machine.getCurrentState()->label;
  const float before = lastLife_, after = data->life;
  lastLife_ = after;
  if (after >= before) return;
  const Zombie* nearest = nullptr;
  float best = 1e9f;
  for (const Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const float d = length(zombie->getPosition() - player.getPosition());
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  std::string line =
      "hurt: life " + std::to_string(static_cast<int>(before)) + " to " +
      std::to_string(static_cast<int>(after)) + " on floor " +
      std::to_string(player.currentTile && player.currentTile->room && player.currentTile->room->floor
                         ? player.currentTile->room->floor->index
                         : -1) +
      ", she was in " + was + " after " + lastAction_;
  line +=
      " at (" + std::to_string(player.getPosition().x) + ", " + std::to_string(player.getPosition().y) + ")";
  if (nearest)
    line += ", nearest zombie " + nearest->animPrefix + " " + std::to_string(static_cast<int>(best)) +
            " px away in " + nearest->machine.getCurrentState()->label;
  for (const Zombie* zombie : level.zombies) {
    const float d = length(zombie->getPosition() - player.getPosition());
    if (!zombie->active || zombie->isDead() || d > 60.0f) continue;
    line += "; " + zombie->animPrefix + " at " + std::to_string(static_cast<int>(d)) + " px, " +
            zombie->machine.getCurrentState()->label + " timers " + std::to_string(zombie->attackTimer) +
            "/" + std::to_string(zombie->cooldownTimer) + ", life " +
            std::to_string(static_cast<int>(zombie->life));
  }
  engine::logTraceLine("autoplay", line);
}

void AutoPlayer::aimAt(const Zombie* zombie) {
  // Strokes at one zombie that leave its life as it was: out of reach from
  // here (behind furniture, in a corner); left alone for a while.
  auto& [life, misses] = aimed_[zombie];
  misses = life == zombie->life ? misses + 1 : 0;
  life = zombie->life;
  if (misses >= kFutileStrokes) {
    ignoredUntil_[zombie] = frame_ + kIgnoreFrames;
    misses = 0;
  }
}

bool AutoPlayer::ignored(const Zombie* zombie) const {
  const auto it = ignoredUntil_.find(zombie);
  return it != ignoredUntil_.end() && it->second > frame_;
}

void AutoPlayer::trackZombies(Level& level) {
  std::map<const Zombie*, std::pair<Vec2f, Vec2f>> now;
  for (const Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Vec2f at = zombie->getPosition();
    const auto it = zombieTrack_.find(zombie);
    Vec2f step = it == zombieTrack_.end() ? Vec2f() : at - it->second.first;
    // A zombie put back by a blow or a room's reload does not run that fast.
    if (length(step) > kZombieStepMax) step = Vec2f();
    now[zombie] = {at, step};
  }
  zombieTrack_ = std::move(now);
  // Zombies go when their rooms are flushed: forget the ones gone.
  std::set<const Zombie*> alive(level.zombies.begin(), level.zombies.end());
  std::erase_if(aimed_, [&](const auto& entry) { return !alive.count(entry.first); });
  std::erase_if(ignoredUntil_, [&](const auto& entry) { return !alive.count(entry.first); });
}

bool AutoPlayer::biteReaches(const Zombie* zombie, Vec2f spot) {
  // A biting zombie lunges at where she stood when the bite began until it
  // is 15 pixels from it, then bites a small box in front of it; she is hit
  // when the box meets her body (10 wide, 30 tall above her feet). A few
  // pixels to spare: she may not stand exactly where she is meant to.
  constexpr float kSpare = 4.0f;
  Vec2f at = zombie->getPosition();
  const Vec2f aim = zombie->destination - at;
  const float far = length(aim);
  const float lunge = 2.0f * zombie->speed * std::max(0.0f, zombie->attackTimer - zombie->biteEnd);
  if (far > 15.0f) at = at + aim * (std::min(lunge, far - 15.0f) / far);
  Vec2f facing;
  switch (zombie->facing) {
    case 0:
      facing = Vec2f(0.0f, 1.0f);
      break;
    case 1:
      facing = Vec2f(0.0f, -1.0f);
      break;
    case 2:
      facing = Vec2f(-1.0f, 0.0f);
      break;
    case 3:
      facing = Vec2f(1.0f, 0.0f);
      break;
    default:
      break;
  }
  const Vec2f box = at + Vec2f(0.0f, 5.0f) + facing * zombie->biteReach;
  const Vec2f half = zombie->biteSize * 0.5f;
  return std::abs(box.x - spot.x) < half.x + 5.0f + kSpare && box.y + half.y > spot.y - 3.0f - kSpare &&
         box.y - half.y < spot.y + 27.0f + kSpare;
}

float AutoPlayer::secondsToBite(Level& level, const Zombie* zombie, Vec2f spot, float after, bool cut) {
  // How soon, counted from `after` seconds from now, a zombie could bite her
  // were she to stand at `spot` from then on: what is left of its bite, or
  // of its pause, then the walk into reach and the wind-up of a bite. A
  // zombie `cut` meanwhile pauses first.
  constexpr float kNever = 1e6f;
  if (!zombie->active || zombie->isDead()) return kNever;
  const Tile* mine = level.getTileAt(zombie->getPosition());
  const Tile* hers = level.getTileAt(spot);
  if (!mine || !hers || mine->room != hers->room) return kNever;
  const float speed = std::max(1.0f, zombie->speed);
  const float windUp = std::max(0.0f, zombie->attackDuration - zombie->biteStart);
  const float distance = length(zombie->getPosition() - spot);
  // The walk into reach once it may move, `walking` seconds before `after`.
  auto walk = [&](float walking) {
    const float left = std::max(0.0f, distance - speed * std::max(0.0f, walking));
    return std::max(0.0f, left - zombie->attackRange) / speed;
  };
  if (cut) return zombie->cooldownFactor + walk(0.0f) + windUp;
  if (zombie->isBiting()) {
    // It lunges at where she stood when the bite began, and reaches a
    // little around it.
    const bool aimed = biteReaches(zombie, spot);
    if (aimed && zombie->attackTimer - zombie->biteEnd > after)
      return std::max(0.0f, zombie->attackTimer - zombie->biteStart - after);
    // A bite that misses: the pause after it (at least its shortest), then another.
    return std::max(0.0f, zombie->attackTimer + zombie->cooldownFactor - after) + walk(0.0f) + windUp;
  }
  if (zombie->isRecoveringFromBite()) {
    const float pause = std::max(0.0f, zombie->cooldownTimer);
    return std::max(0.0f, pause - after) + walk(after - pause) + windUp;
  }
  return walk(after) + windUp;
}

float AutoPlayer::soonestBite(Level& level, Vec2f spot) const {
  return biteAfterLanding(level, spot, 0.0f, {});
}

bool AutoPlayer::dashClear(Level& level, const Room* room, Vec2f from, Vec2f to) {
  const Vec2f d = to - from;
  const int steps = std::max(1, static_cast<int>(length(d) / 3.0f));
  for (int i = 1; i <= steps; ++i) {
    const Vec2f p = from + d * (static_cast<float>(i) / static_cast<float>(steps));
    const Tile* tile = level.getTileAt(p);
    if (!tile || tile->room != room || !level.isPositionValidForAttack(p) || level.getPositionHazard(p))
      return false;
  }
  return true;
}

float AutoPlayer::landSafely(Level& level, const Room* room, std::vector<Vec2f>& points,
                             const std::set<const Zombie*>& crossed) const {
  // She stands where she lands through the sword's cooldown: there, the
  // soonest bite of the zombies about should be furthest off (a zombie cut
  // on the way pauses first). A last point takes her there.
  if (points.empty()) return 0.0f;
  const Vec2f end = points.back();
  const float landing = static_cast<float>(2 * points.size() + 3);
  // A crossing may miss (a zombie stops short of where it was going): the
  // spot is judged half as if every crossing hit, half as if none did.
  auto biteAfter = [&](Vec2f spot) {
    return 0.5f *
           (biteAfterLanding(level, spot, landing, crossed) + biteAfterLanding(level, spot, landing, {}));
  };
  float safest = biteAfter(end);
  Vec2f out = end;
  for (const float run : {kLandAway, kLandAway * 0.6f, kLandAway * 1.4f}) {
    if (safest >= kSafeLanding) break;
    for (int i = 0; i < 16; ++i) {
      const float angle = static_cast<float>(i) * 0.3926991f;
      const Vec2f spot = end + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * run;
      if (!dashClear(level, room, end, spot)) continue;
      const float t = biteAfter(spot);
      if (t > safest + 0.01f) {
        safest = t;
        out = spot;
      }
    }
  }
  if (length(out - end) > 0.5f) points.push_back(out);
  return safest;
}

float AutoPlayer::biteAfterLanding(Level& level, Vec2f spot, float frames,
                                   const std::set<const Zombie*>& crossed) const {
  float soonest = 1e6f;
  for (const Zombie* zombie : level.zombies)
    soonest =
        std::min(soonest, secondsToBite(level, zombie, spot, frames / 60.0f, crossed.count(zombie) > 0));
  return soonest;
}

Vec2f AutoPlayer::predict(const Zombie* zombie, float frames) const {
  const auto it = zombieTrack_.find(zombie);
  if (it == zombieTrack_.end()) return zombie->getPosition();
  return zombie->getPosition() + it->second.second * frames;
}

bool AutoPlayer::windThrough(Level& level, Player& player) {
  if (player.isCoolingDown() || !player.canEnterDrawState() || !player.currentTile) return false;
  const Tile* here = player.currentTile;
  const Vec2f at = player.getPosition();
  auto free = [&](Vec2f world) {
    const Tile* tile = level.getTileAt(world);
    return tile && tile->room == here->room && level.isPositionValidForAttack(world) &&
           !level.getPositionHazard(world);
  };
  auto clear = [&](Vec2f from, Vec2f to) {
    const Vec2f d = to - from;
    const int steps = std::max(1, static_cast<int>(length(d) / 3.0f));
    for (int i = 1; i <= steps; ++i)
      if (!free(from + d * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
  };
  auto live = [&](const Zombie* zombie) {
    if (!zombie->active || zombie->isDead()) return false;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    return tile && tile->room == here->room;
  };
  // She stands still while the finger draws: the stroke must be over before
  // the soonest bite (and is shortened for it).
  const int budget = std::min(kStrokePoints, static_cast<int>(soonestBite(level, at) * 60.0f) - kDrawSpare);
  if (budget < kShortestStroke) return false;
  std::vector<Vec2f> points;
  std::set<const Zombie*> done, crossed;
  Vec2f cursor = at;
  int crossings = 0;
  // The dash reaches a point about two frames a point after the drawing starts.
  auto when = [&]() { return static_cast<float>(budget + points.size() + 2); };
  while (static_cast<int>(points.size()) + 3 <= budget) {
    const Zombie* next = nullptr;
    float best = points.empty() ? kSlashReach : kChainReach;
    for (const Zombie* zombie : level.zombies) {
      if (done.count(zombie) || !live(zombie) || ignored(zombie)) continue;
      const float d = length(predict(zombie, when()) - cursor);
      if (d < best) {
        best = d;
        next = zombie;
      }
    }
    if (!next) break;
    done.insert(next);
    if (points.empty()) aimAt(next);
    const Vec2f z = predict(next, when());
    // In on the near side, low across the body, up, back across high, down...
    // (lower or higher where a wall or furniture is that close).
    float side = 0.0f, low = 0.0f, high = 0.0f;
    Vec2f in;
    for (const auto& [l, h] : kCrossHeights) {
      for (const float s : {cursor.x <= z.x ? -1.0f : 1.0f, cursor.x <= z.x ? 1.0f : -1.0f}) {
        const Vec2f p = z + Vec2f(s * kCrossHalf, l);
        if (clear(cursor, p) && clear(p, z + Vec2f(-s * kCrossHalf, l))) {
          side = s;
          low = l;
          high = h;
          in = p;
          break;
        }
      }
      if (side != 0.0f) break;
    }
    if (side == 0.0f) continue;
    points.push_back(in);
    cursor = in;
    // One cut more than its life needs: it may step out of a crossing.
    const int cuts = static_cast<int>(std::ceil(next->life / kCutDamage)) + 1;
    float height = low;
    for (int cut = 0; cut < cuts && static_cast<int>(points.size()) < budget - 1; ++cut) {
      const Vec2f across = z + Vec2f(-side * kCrossHalf, height);
      if (!clear(cursor, across)) break;
      points.push_back(across);
      cursor = across;
      ++crossings;
      crossed.insert(next);
      side = -side;
      if (cut + 1 == cuts || static_cast<int>(points.size()) >= budget - 2) break;
      height = height == low ? high : low;
      const Vec2f turn = z + Vec2f(side * kCrossHalf, height);
      if (!clear(cursor, turn)) break;
      points.push_back(turn);
      cursor = turn;
    }
  }
  if (crossings == 0) return false;
  const float safest = landSafely(level, here->room, points, crossed);
  const Vec2f start = player.sprite->convertToWorldCoordinates(Vec2f(0.0f, 12.0f));
  if (!kSafeArea.contains(start)) return false;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "winding through " + std::to_string(done.size()) + " zombies, " +
                                         std::to_string(crossings) + " cuts in " +
                                         std::to_string(points.size()) + " points, budget " +
                                         std::to_string(budget) + ", " + std::to_string(safest) +
                                         " s safe where she lands at (" + std::to_string(points.back().x) +
                                         ", " + std::to_string(points.back().y) + ")");
  stroke(level, start, points);
  return true;
}

bool AutoPlayer::slashNearZombie(GameSceneContext&, Level& level, Player& player) {
  if (player.isCoolingDown() || !player.canEnterDrawState()) return false;
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  Zombie* nearest = nullptr;
  float best = kSlashReach;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead() || ignored(zombie)) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    const float d = length(zombie->getPosition() - at);
    if (!tile || !here || tile->room != here->room) {
      if (d < 60.0f && engine::logTrace())
        engine::logTraceLine("autoplay", "zombie " + std::to_string(d) + " px away in another room");
      continue;
    }
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  if (!nearest) return false;
  // The finger draws a point every 16 pixels, one a frame, while she stands.
  const int drawn = static_cast<int>((best + 35.0f) / kStrokeStep) + 1;
  if (soonestBite(level, at) * 60.0f < static_cast<float>(drawn + kDrawSpare)) return false;
  aimAt(nearest);
  // Through the body, else through the feet or the head when a wall is that close.
  bool slashed = false;
  for (const float up : {12.0f, 0.0f, 24.0f})
    if ((slashed = stroke(level, player, nearest->getPosition() + Vec2f(0.0f, up), 35.0f, true, nearest)))
      break;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", std::string(slashed ? "slashing" : "cannot slash") + " a zombie " +
                                         std::to_string(best) + " px away");
  return slashed;
}

bool AutoPlayer::stroke(Level& level, Player& player, Vec2f through, float beyond, bool mustReach,
                        const Zombie* target) {
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  if (!here) return false;
  // From the middle of her touch area, through the point and a little beyond.
  const Vec2f start = player.sprite->convertToWorldCoordinates(Vec2f(0.0f, 12.0f));
  Vec2f dir = through - at;
  const float distance = length(dir);
  if (distance < 1.0f) return false;
  dir = dir * (1.0f / distance);
  const float reach = distance + beyond;
  auto free = [&](Vec2f world) {
    const Tile* tile = level.getTileAt(world);
    return level.isPositionValidForAttack(world) && tile && tile->room == here->room &&
           !level.getPositionHazard(world);
  };
  // The first point may lie closer than the game's 15-pixel spacing: as far
  // as the way is free, up to one step.
  std::vector<Vec2f> points;
  float first = 0.0f;
  for (float s = 2.0f; s <= kStrokeStep && free(at + dir * s); s += 2.0f) first = s;
  if (first < 4.0f) return false;
  points.push_back(at + dir * first);
  for (float s = first + kStrokeStep; s <= reach; s += kStrokeStep) {
    const Vec2f world = at + dir * s;
    if (!free(world)) break;
    points.push_back(world);
  }
  if (points.empty()) return false;
  // Stopped short by a wall or furniture: the blade would not get there.
  if (mustReach && length(points.back() - at) + kStrokeStep < distance) return false;
  if (!kSafeArea.contains(start)) return false;
  // A single cut does not stop a zombie for long: only where she lands clear of the zombies.
  if (target && landSafely(level, here->room, points, {target}) < kSafeSlashLanding) return false;
  stroke(level, start, points);
  return true;
}

bool AutoPlayer::useItem(GameSceneContext& game) {
  // Hurt and something in the bag: the biggest meal that heals no more than
  // she lacks; when her life is low, whatever heals most.
  PlayerData* data = game.getPlayerData();
  plugin_Morvalen::BottomHud* hud = game.getBottomHud();
  if (!data || !hud || hud->hideLevel != 0 || hud->buttons.empty()) return false;
  if (frame_ - lastItem_ < 60) return false;
  const float missing = data->maxLife - data->life;
  const bool low = data->life <= data->maxLife * kLowLife;
  const plugin_Morvalen::BottomHud::BottomButton* fitting = nullptr;
  const plugin_Morvalen::BottomHud::BottomButton* biggest = nullptr;
  auto amount = [](const plugin_Morvalen::BottomHud::BottomButton* b) {
    return b && b->item ? PlayerItem::getAmount(b->item->type) : 0;
  };
  for (const auto& button : hud->buttons) {
    if (!button || !button->item || !button->button || !button->button->getButton()) continue;
    const int heals = amount(button.get());
    if (heals <= 0) continue;
    if (heals <= missing && heals > amount(fitting)) fitting = button.get();
    if (heals > amount(biggest)) biggest = button.get();
  }
  const plugin_Morvalen::BottomHud::BottomButton* use = fitting ? fitting : low ? biggest : nullptr;
  if (!use) return false;
  lastItem_ = frame_;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "using " + use->item->name + " at life " + std::to_string(data->life));
  tapWidget(use->button->getButton());
  return true;
}

void AutoPlayer::tapWidget(const engine::Widget* widget) {
  if (!widget) return;
  const engine::Size size = widget->contentSize();
  const engine::Vec2 centre = widget->toWorldSpace({size.width / 2.0f, size.height / 2.0f});
  tap(Vec2f(centre.x, centre.y));
}

void AutoPlayer::playWindow(GameSceneContext& game) {
  plugin_Morvalen::GuiMessageManager* messages = game.getMessageManager();
  plugin_Morvalen::GameGuiInterface* front = messages ? messages->front() : nullptr;
  if (front != window_) {
    window_ = front;
    windowAt_ = frame_;
    windowTaps_ = 0;
  }
  auto* soda = dynamic_cast<plugin_Morvalen::GameGuiSoda*>(front);
  auto* locker = dynamic_cast<plugin_Morvalen::GameGuiLocker*>(front);
  if (!soda && !locker) {
    // A note, a TV, a message: a tap on it closes it.
    if (frame_ - frameOfLastWindowTap_ > 40) {
      tap(kWindowCentre);
      frameOfLastWindowTap_ = frame_;
    }
    return;
  }
  // The window slides in before its buttons take taps.
  if (frame_ - windowAt_ < kWindowOpening || frame_ - frameOfLastWindowTap_ < kWindowTapGap) return;
  frameOfLastWindowTap_ = frame_;
  if (++windowTaps_ > kWindowTaps) {
    // Its buttons did not answer: the back key closes either window.
    engine::InputEvent back;
    back.kind = engine::InputEvent::Kind::KeyDown;
    back.code = engine::kKeyBack;
    send_(back);
    back.kind = engine::InputEvent::Kind::KeyUp;
    send_(back);
    return;
  }
  if (soda) {
    shop(*soda);
  } else {
    if (engine::logTrace()) engine::logTraceLine("autoplay", "closing the locker with \"Finish\"");
    tapWidget(locker->getFinishButton());
  }
}

void AutoPlayer::playEnd(GameSceneContext& game) {
  if (plugin_Morvalen::GameGameOverSequence* results = game.getGameOverSequence()) {
    // The results: "MAIN MENU" once it shows, tapped again if it did not take.
    vexlo::ButtonVexlo* menu = results->getMainMenuButton();
    if (menu && menu->isVisible() && frame_ - frameOfLastWindowTap_ > kWindowTapGap) {
      if (engine::logTrace()) engine::logTraceLine("autoplay", "the results: \"MAIN MENU\"");
      tapWidget(menu);
      frameOfLastWindowTap_ = frame_;
    }
    return;
  }
  if (game.getStateMachine().getCurrentState() != game.getMessageState()) return;
  plugin_Morvalen::GuiMessageManager* messages = game.getMessageManager();
  auto* confirm = dynamic_cast<plugin_Morvalen::GameConfirmDialog*>(messages ? messages->front() : nullptr);
  if (!confirm) {
    playWindow(game);
    return;
  }
  if (confirm != window_) {
    window_ = confirm;
    windowAt_ = frame_;
  }
  if (frame_ - windowAt_ < kWindowOpening || frame_ - frameOfLastWindowTap_ < kWindowTapGap) return;
  if (engine::logTrace()) engine::logTraceLine("autoplay", "\"" + confirm->title + "\": \"Ok\"");
  tapWidget(confirm->getConfirmButton());
  frameOfLastWindowTap_ = frame_;
}

void AutoPlayer::shop(plugin_Morvalen::GameGuiSoda& soda) {
  // While the bag has room: a med kit when she is rich, else a burger, else
  // a drink; then "Finish".
  int want = -1;
  if (static_cast<int>(soda.bag.size()) < soda.bagCapacity) {
    for (const PlayerItem::Type type :
         {PlayerItem::MedKit, PlayerItem::SchoolBurger, PlayerItem::ColdSoftDrink}) {
      const int price = PlayerItem::getPrice(type);
      // A med kit only with enough left over for a burger or two.
      if (soda.gold < price || (type == PlayerItem::MedKit && soda.gold < price + 2 * kShoppingGold))
        continue;
      for (int i = 0; i < static_cast<int>(soda.stock.size()); ++i)
        if (soda.stock[static_cast<std::size_t>(i)]->type == type && soda.getStockButton(i)) want = i;
      if (want >= 0) break;
    }
  }
  if (want >= 0 && soda.getSelected() != want) {
    tapWidget(soda.getStockButton(want));
  } else if (want >= 0 && soda.isBuyEnabled()) {
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "buying " + soda.stock[static_cast<std::size_t>(want)]->name +
                                           " with " + std::to_string(soda.gold) + " gold");
    tapWidget(soda.getBuyButton());
  } else {
    if (engine::logTrace())
      engine::logTraceLine("autoplay",
                           "leaving the vending machine with " + std::to_string(soda.gold) + " gold");
    tapWidget(soda.getFinishButton());
  }
}

bool AutoPlayer::wantsPiece(const LevelObjectPrototype& piece) const {
  if (!piece.interaction || piecesGivenUp_.count(&piece)) return false;
  const InteractionTarget* target = piece.interactionTarget.get();
  if (target && givenUp_.count(target)) return false;
  switch (piece.interaction->kind) {
    case InteractionSetup::SodaMachine: {
      if (!bagHasRoom_ || gold_ < kShoppingGold) return false;
      const auto it = target ? shopped_.find(target) : shopped_.end();
      return it == shopped_.end() || gold_ >= it->second + kShoppingGold;
    }
    case InteractionSetup::Locker:
      return !lockerOpened_;
    case InteractionSetup::GetItem:
      // A drink: worth a few steps while the bag is nearly empty.
      return bagItems_ < 2 && (!target || target->enabled);
    default:
      return false;
  }
}

const LevelObjectPrototype* AutoPlayer::findDetour(Tile* start, std::map<CellKey, int>& distance) {
  if (!start || !start->room || !start->room->floor || start->room->lockedDown) return nullptr;
  BuildingFloor& floor = *start->room->floor;
  const int f = floor.index;
  if (f != detourFloor_) {
    detourFloor_ = f;
    floorDetourFrames_ = 0;
  }
  if (floorDetourFrames_ > kFloorDetourFrames) return nullptr;
  auto cellAt = [&](int col, int row) -> TileCell* {
    if (col < 0 || row < 0 || col >= floor.width || row >= floor.height) return nullptr;
    return floor.getTileCell(col, row);
  };
  // The cells next to one: of its room, or through a door not found shut.
  auto next = [&](TileCell* cell) {
    std::vector<TileCell*> out;
    for (TileCell* n : floor.getNeighborCells(cell->col, cell->row))
      if (n && n->room == cell->room) out.push_back(n);
    for (const Door* door : cell->room->doors) {
      TileCell* other = door->cellA == cell ? door->cellB : door->cellB == cell ? door->cellA : nullptr;
      if (other && other->room && !shutDoors_.count({f, cell->col, cell->row, other->col, other->row}))
        out.push_back(other);
    }
    return out;
  };
  TileCell* here = cellAt(start->col / 3, start->row / 3);
  if (!here || !here->room) return nullptr;
  std::map<CellKey, int> fromHere{{{f, here->col, here->row}, 0}};
  std::deque<TileCell*> open{here};
  const LevelObjectPrototype* found = nullptr;
  TileCell* foundCell = nullptr;
  // A detour under way looks further: its way may lead round, more cells
  // away than where it was planned from (dropped there, taken up again back
  // where it was planned, she went to and fro for good).
  const bool underWay = detourPiece_ && frame_ - detourPlannedAt_ <= 120;
  const int reach = underWay ? kDetourCells + kDetourSlack : kDetourCells;
  while (!open.empty() && !found) {
    TileCell* cell = open.front();
    open.pop_front();
    const int d = fromHere[{f, cell->col, cell->row}];
    for (const auto& piece : cell->objects)
      if (piece && wantsPiece(*piece)) {
        found = piece.get();
        foundCell = cell;
        break;
      }
    if (d >= reach) continue;
    for (TileCell* n : next(cell)) {
      const CellKey key{f, n->col, n->row};
      if (fromHere.count(key)) continue;
      fromHere[key] = d + 1;
      open.push_back(n);
    }
  }
  if (!found) {
    detourPiece_ = nullptr;
    return nullptr;
  }
  if (detourPiece_ && frame_ - detourPlannedAt_ > 120) detourPiece_ = nullptr;  // a pause (a window, a fight)
  if (found != detourPiece_ && engine::logTrace())
    engine::logTraceLine(
        "autoplay", std::string("a detour to ") +
                        (found->interaction->kind == InteractionSetup::SodaMachine ? "a vending machine"
                         : found->interaction->kind == InteractionSetup::Locker    ? "the red locker"
                                                                                : "a locker with an item") +
                        " in cell (" + std::to_string(foundCell->col) + ", " +
                        std::to_string(foundCell->row) + ")");
  // Planned once per step she takes: the frames since the last plan count.
  const std::uint64_t spent = detourPiece_ ? frame_ - detourPlannedAt_ : 0;
  detourPiece_ = found;
  detourPlannedAt_ = frame_;
  floorDetourFrames_ += spent;
  if ((detourFrames_[found] += spent) > kDetourFrames) {
    piecesGivenUp_.insert(found);
    detourPiece_ = nullptr;
    return nullptr;
  }
  // Distances to its cell, the same way.
  distance = {{{f, foundCell->col, foundCell->row}, 0}};
  open = {foundCell};
  while (!open.empty()) {
    TileCell* cell = open.front();
    open.pop_front();
    const int d = distance[{f, cell->col, cell->row}];
    for (TileCell* n : next(cell)) {
      const CellKey key{f, n->col, n->row};
      if (distance.count(key)) continue;
      distance[key] = d + 1;
      open.push_back(n);
    }
  }
  return found;
}

bool AutoPlayer::wantsTarget(Level& level, const InteractionTarget* target, Room* room) const {
  if (!target || givenUp_.count(target)) return false;
  const bool soda = dynamic_cast<const InteractionSodaMachine*>(target) != nullptr;
  const bool locker = dynamic_cast<const InteractionLocker*>(target) != nullptr;
  // A plain locker with something inside: free, once.
  const bool freeItem = dynamic_cast<const InteractionGetItem*>(target) != nullptr;
  if (!soda && !locker && !freeItem) return false;
  // Not while zombies of its room are about: its balloon is shut till then.
  if (level.areZombiesInRoom(room)) return false;
  if (locker) return !lockerOpened_;
  if (freeItem) return target->enabled && bagItems_ < 2;
  if (!bagHasRoom_ || gold_ < kShoppingGold) return false;
  const auto it = shopped_.find(target);
  return it == shopped_.end() || gold_ >= it->second + kShoppingGold;
}

bool AutoPlayer::huntZombie(Level& level, Player& player) {
  if (frame_ - lastTap_ < 20 || !player.currentTile) return false;
  const Vec2f at = player.getPosition();
  Zombie* nearest = nullptr;
  float best = 1e9f;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    if (!tile || tile->room != player.currentTile->room) continue;
    const float d = length(zombie->getPosition() - at);
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  if (!nearest) return false;
  // Close enough to slash once the sword is ready; otherwise go nearer.
  const Vec2f d = nearest->getPosition() - at;
  const Vec2f to = best > 70.0f ? at + d * ((best - 60.0f) / best) : at;
  if (length(to - at) < 5.0f || !lineIsClear(level, at, to)) return false;
  runTo(level, player, to);
  return true;
}

bool AutoPlayer::threatens(Level& level, const Player& player, const Zombie* zombie) const {
  // A zombie never leaves its room and chases and bites only in it: one
  // beyond a wall or a doorway is no threat, however close; nor is one on the
  // far side of furniture or a hazard (it walks round, or stays penned in),
  // until it stands right by her.
  const Tile* tile = level.getTileAt(zombie->getPosition());
  if (!tile || !player.currentTile || tile->room != player.currentTile->room) return false;
  if (trapped_.count(zombie)) return false;
  const Vec2f at = player.getPosition();
  return length(zombie->getPosition() - at) < kBiteClose || lineIsClear(level, zombie->getPosition(), at);
}

bool AutoPlayer::evade(Level& level, Player& player) {
  if (!player.currentTile) return false;
  const Vec2f at = player.getPosition();
  const float soonest = soonestBite(level, at);
  if (soonest >= kEvadeSeconds) return false;
  // Already on her way out of reach.
  if (frame_ < evadeUntil_ && player.isRunning()) return true;
  // A run that passes by a zombie about to bite, or through one, is no way out.
  auto passesBy = [&](Vec2f to) {
    const Vec2f d = to - at;
    const int steps = std::max(1, static_cast<int>(length(d) / 4.0f));
    for (int i = 1; i <= steps; ++i) {
      const Vec2f p = at + d * (static_cast<float>(i) / static_cast<float>(steps));
      for (const Zombie* zombie : level.zombies) {
        if (!zombie->active || zombie->isDead()) continue;
        const float near = length(zombie->getPosition() - p);
        if (near < 14.0f || (near < 26.0f && zombie->isBiting())) return true;
      }
    }
    return false;
  };
  // Of the points around her a straight run reaches, the one where the
  // soonest bite is furthest off (a bite aimed at where she stood misses
  // once she has left it).
  Vec2f bestSpot;
  float bestTime = -100.0f;
  float bestRun = 0.0f;
  for (const float run : {kEvadeRun, kEvadeRun * 0.6f}) {
    for (int i = 0; i < 16; ++i) {
      const float angle = static_cast<float>(i) * 0.3926991f;
      const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * run;
      if (!level.getTileAt(to) || !lineIsClear(level, at, to)) continue;
      // The run itself takes time the zombies use.
      float t = soonestBite(level, to) + run / player.speed;
      if (passesBy(to)) t -= 10.0f;
      if (t > bestTime + 0.01f) {
        bestTime = t;
        bestSpot = to;
        bestRun = run;
      }
    }
    if (bestTime >= 1.0f) break;
  }
  if (bestTime < -10.0f) return false;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "a bite in " + std::to_string(soonest) + " s: running from (" +
                                         std::to_string(at.x) + ", " + std::to_string(at.y) + ") to (" +
                                         std::to_string(bestSpot.x) + ", " + std::to_string(bestSpot.y) +
                                         "), " + player.machine.getCurrentState()->label);
  runTo(level, player, bestSpot);
  evadeUntil_ = frame_ + static_cast<std::uint64_t>(bestRun / player.speed * 60.0f) + 2;
  return true;
}

bool AutoPlayer::keepAway(Level& level, Player& player, float within) {
  // The sword is recharging: back away from a zombie that comes too close.
  // With `within`, whatever the sword does.
  if (within <= 0.0f && player.canEnterDrawState() && !player.isCoolingDown()) return false;
  const float range = within > 0.0f ? within : kKeepAway;
  if (frame_ - lastTap_ < 12) return player.isRunning();
  const Vec2f at = player.getPosition();
  Vec2f push;
  bool near = false;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead() || !threatens(level, player, zombie)) continue;
    const Vec2f d = at - zombie->getPosition();
    const float distance = length(d);
    if (distance > range || distance < 0.01f) continue;
    push = push + d * ((range - distance) / distance);
    near = true;
  }
  if (!near || length(push) < 0.01f) return false;
  const Vec2f dir = push * (1.0f / length(push));
  // The first of a few directions around straight away that leaves room to run.
  for (const float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f, 1.8f, -1.8f}) {
    const Vec2f d(dir.x * engine::pmath::cos(turn) - dir.y * engine::pmath::sin(turn),
                  dir.x * engine::pmath::sin(turn) + dir.y * engine::pmath::cos(turn));
    const Vec2f to = at + d * 60.0f;
    if (!lineIsClear(level, at, to)) continue;
    runTo(level, player, to);
    return true;
  }
  return false;
}

bool AutoPlayer::tapBalloon(Level& level, Player& player) {
  InteractionTarget* target = player.interactionTarget;
  if (!target || !target->balloon || target->blocked || read_.count(target)) return false;
  const bool reading = dynamic_cast<InteractionNote*>(target) || dynamic_cast<InteractionTv*>(target);
  const bool finalDesk = dynamic_cast<InteractionFinalDesktop*>(target) != nullptr;
  const bool detour = player.currentTile && wantsTarget(level, target, player.currentTile->room);
  if (!reading && !finalDesk && !detour) return false;
  if (!player.isInState("idleState")) return false;
  // The balloon grows in for a moment before it takes taps.
  if (frame_ - lastTap_ < 30) return true;
  if (detour) {
    if (dynamic_cast<InteractionLocker*>(target)) lockerOpened_ = true;
    if (dynamic_cast<InteractionSodaMachine*>(target)) shopped_[target] = gold_;
    if (dynamic_cast<InteractionGetItem*>(target)) givenUp_.insert(target);
    detour_ = nullptr;
  } else {
    read_.insert(target);
  }
  tap(target->balloon->convertToWorldCoordinates(Vec2f(0.0f, 12.0f)));
  busyUntil_ = frame_ + 20;
  return true;
}

std::tuple<int, int, int> AutoPlayer::tileKey(const Tile* tile) {
  const int floor = tile->room && tile->room->floor ? tile->room->floor->index : -1;
  return {floor, tile->col, tile->row};
}

bool AutoPlayer::walkable(Level& level, const Tile* tile) const {
  if (!tile || tile->hazard || uncut_.count(tileKey(tile))) return false;
  // Furniture a slash cuts is in the way only until it is cut.
  return level.isPositionValidForAttack(tile->getTileGroundPos());
}

bool AutoPlayer::isGoal(Level& level, const Tile* tile, int topFloor) const {
  if (!tile || !tile->room || !tile->room->floor) return false;
  // A machine or the locker is used from a small spot in front of it: any
  // free point of the tile inside that spot will do.
  const Vec2f centre = tile->getTileGroundPos();
  for (float dy = -12.0f; dy <= 12.0f; dy += 6.0f)
    for (float dx = -12.0f; dx <= 12.0f; dx += 6.0f) {
      const Vec2f p = centre + Vec2f(dx, dy);
      InteractionTarget* spot = level.getInteractionTarget(p);
      if (spot && level.getTileAt(p) == tile && level.isPositionValid(p) &&
          wantsTarget(level, spot, tile->room)) {
        goalPoints_[tile] = p;
        return true;
      }
    }
  InteractionTarget* target = level.getInteractionTarget(centre);
  if (!target) return false;
  if (tile->room->floor->index < topFloor) return false;
  return dynamic_cast<InteractionFinalDesktop*>(target) && !read_.count(target);
}

bool AutoPlayer::lineIsClear(Level& level, Vec2f from, Vec2f to, bool slashing) const {
  const Vec2f d = to - from;
  const float len = length(d);
  // A pixel at a time: she runs about 3 px a frame, and a doorway between
  // its frame's corners is 6 px wide, so coarser samples pass where she is stopped.
  const int steps = std::max(1, static_cast<int>(len));
  for (int i = 1; i <= steps; ++i) {
    const Vec2f p = from + d * (static_cast<float>(i) / static_cast<float>(steps));
    const bool valid = slashing ? level.isPositionValidForAttack(p) : level.isPositionValid(p);
    if (!valid || level.getPositionHazard(p)) return false;
  }
  // And the very points she steps on, a frame's run apart: a wall's corner
  // can clip the line between two pixel samples (she stood at an inner
  // corner of a room for good, sent on a line that missed it by a hair).
  if (!slashing && len > 0.0f)
    for (float s = kRunStep; s < len; s += kRunStep) {
      const Vec2f p = from + d * (s / len);
      if (!level.isPositionValid(p) || level.getPositionHazard(p)) return false;
    }
  return true;
}

void AutoPlayer::traceZombiesOfRoom(Level& level, const Room* room, const std::map<Key, Key>& reached) const {
  if (!engine::logTrace()) return;
  for (const Zombie* zombie : level.zombies) {
    if (zombie->room != room) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    // The tiles around it, top row first: x none, r another room, h a
    // hazard, b blocked, o reached by her walk, . free but not reached.
    std::string around;
    if (tile)
      for (int dy = 2; dy >= -2; --dy) {
        if (dy != 2) around += '/';
        for (int dx = -2; dx <= 2; ++dx) {
          const Tile* n = level.getTile({tile->col + dx, tile->row + dy});
          around += dx == 0 && dy == 0                ? 'Z'
                    : !n                              ? 'x'
                    : n->room != tile->room           ? 'r'
                    : n->hazard                       ? 'h'
                    : !walkable(level, n)             ? 'b'
                    : reached.count({n->col, n->row}) ? 'o'
                                                      : '.';
        }
      }
    engine::logTraceLine(
        "autoplay", "a zombie of her room at (" + std::to_string(zombie->getPosition().x) + ", " +
                        std::to_string(zombie->getPosition().y) + "), tile " +
                        (tile ? "(" + std::to_string(tile->col) + ", " + std::to_string(tile->row) + ")" +
                                    (tile->hazard ? " hazard" : "") +
                                    (walkable(level, tile) ? "" : " unwalkable") + " around " + around
                              : std::string("none")) +
                        ", " + zombie->machine.getCurrentState()->label + ", active " +
                        std::to_string(zombie->active) + ", dead " + std::to_string(zombie->isDead()) +
                        ", in its room " + std::to_string(tile && tile->room == room) + ", life " +
                        std::to_string(static_cast<int>(zombie->life)));
  }
}

Tile* AutoPlayer::roamSpot(Level& level, const std::map<Key, Key>& reached) const {
  // No stroke cuts the penned zombie where it stands (its body in the wall
  // over its pen): it presses toward her within the pen, so she stands by
  // the pen on one side, then another, until it stands where one does.
  const Zombie* penned = nullptr;
  for (const Zombie* zombie : level.zombies)
    if (trapped_.count(zombie)) {
      penned = zombie;
      break;
    }
  if (!penned) return nullptr;
  const Vec2f z = penned->getPosition();
  // Out of its reach: one in reach bites at the air, and she runs from that.
  const float near = std::max(kRoamNear, penned->attackRange + 8.0f);
  std::vector<Tile*> spots;
  for (const auto& [key, parent] : reached) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || tile->room != penned->room || dynamic_cast<TileStairs*>(tile)) continue;
    const Vec2f c = tile->getTileGroundPos();
    const float d = length(c - z);
    if (d >= near && d <= kRoamFar && level.isPositionValid(c) && !level.getPositionHazard(c))
      spots.push_back(tile);
  }
  if (spots.empty()) return nullptr;
  return spots[static_cast<std::size_t>(frame_ / kRoamFrames) % spots.size()];
}

bool AutoPlayer::bodyInWall(Level& level, const Zombie* zombie) {
  const Vec2f feet = zombie->getPosition();
  for (const float up : {4.0f, 15.0f}) {
    const Vec2f p = feet + Vec2f(0.0f, up);
    const Tile* tile = level.getTileAt(p);
    if (tile && tile->room == zombie->room && level.isPositionValidForAttack(p)) return false;
  }
  return true;
}

Tile* AutoPlayer::lureSpot(Level& level, Player& player, const std::map<Key, Key>& reached,
                           const Zombie* zombie) const {
  // The nearest tile she walks to, in the zombie's sight (it chases her
  // from there) but not its reach, with a straight walk between them.
  const Vec2f at = player.getPosition();
  const Vec2f z = zombie->getPosition();
  const float far = std::min(kLureFar, zombie->chaseRange * 0.8f);
  const float near = std::max(kLureNear, zombie->attackRange + 20.0f);
  auto fits = [&](Vec2f p) {
    const float d = length(p - z);
    return d >= near && d <= far && lineIsClear(level, z, p);
  };
  if (player.currentTile && fits(at)) return player.currentTile;
  Tile* best = nullptr;
  float nearest = 1e9f;
  for (const auto& [key, parent] : reached) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || tile->room != zombie->room || dynamic_cast<TileStairs*>(tile)) continue;
    const Vec2f c = tile->getTileGroundPos();
    const float walkTo = length(c - at);
    if (walkTo >= nearest || !level.isPositionValid(c) || !fits(c)) continue;
    nearest = walkTo;
    best = tile;
  }
  return best;
}

bool AutoPlayer::strikePenned(Level& level, Player& player, const std::map<Key, Key>& reached, Tile*& stand) {
  // A zombie penned in where she cannot walk (in a corner behind goo and
  // wires, behind furniture) is still cut by a stroke whose points skip over
  // what is between: a dash only stops on a hazard it lands on, and the blade
  // cuts all along the way from one point to the next. From a spot S she
  // stands on: over to a point B past the body, a short step aside to T, back
  // across to S, aside to U, across to B again..., ending where she started.
  const Tile* here = player.currentTile;
  Room* room = here->room;
  const Vec2f at = player.getPosition();
  auto drawable = [&](Vec2f p) {
    const Tile* tile = level.getTileAt(p);
    return tile && tile->room == room && level.isPositionValidForAttack(p) && !level.getPositionHazard(p);
  };
  auto apart = [](Vec2f a, Vec2f b) { return length(b - a) >= kStrokeStep; };
  struct Plan {
    const Zombie* zombie = nullptr;
    Vec2f s, b, t, u;
    int cuts = 0;
  };
  auto planFrom = [&](const Zombie* zombie, Vec2f s, Plan& plan) {
    const Body body(zombie->getPosition());
    // Out of its reach: a zombie in reach bites at the air all the same, and she runs from that.
    if (!drawable(s) || length(zombie->getPosition() - s) < std::max(kBiteClose, zombie->attackRange) + 3.0f)
      return false;
    std::vector<Vec2f> points;
    const Vec2f c = body.centre();
    for (float dy = -kPenReach; dy <= kPenReach; dy += kPenGrid)
      for (float dx = -kPenReach; dx <= kPenReach; dx += kPenGrid) {
        const Vec2f p = c + Vec2f(dx, dy);
        if (dx * dx + dy * dy <= kPenReach * kPenReach && drawable(p)) points.push_back(p);
      }
    for (const Vec2f& b : points) {
      if (!apart(s, b) || !body.crossedBy(s, b)) continue;
      const Vec2f* t = nullptr;
      for (const Vec2f& p : points)
        if (apart(b, p) && apart(p, s) && !body.crossedBy(b, p) && body.crossedBy(p, s)) {
          t = &p;
          break;
        }
      if (!t) continue;
      const Vec2f* u = nullptr;
      for (const Vec2f& p : points)
        if (apart(s, p) && apart(p, b) && !body.crossedBy(s, p) && body.crossedBy(p, b)) {
          u = &p;
          break;
        }
      if (!u) continue;
      plan = {zombie, s, b, *t, *u, static_cast<int>(std::ceil(zombie->life / kCutDamage))};
      return true;
    }
    return false;
  };
  // From where she stands, else from the nearest tile she walks to.
  Plan plan;
  bool found = false;
  for (const Zombie* zombie : level.zombies)
    if (trapped_.count(zombie) && (found = planFrom(zombie, at, plan))) break;
  if (!found) {
    float nearest = 1e9f;
    for (const auto& [key, parent] : reached) {
      (void)parent;
      Tile* tile = level.getTile(key);
      if (!tile || tile->room != room || dynamic_cast<TileStairs*>(tile)) continue;
      const Vec2f s = tile->getTileGroundPos();
      const float walkTo = length(s - at);
      if (walkTo >= nearest || !level.isPositionValid(s)) continue;
      for (const Zombie* zombie : level.zombies) {
        if (!trapped_.count(zombie) || length(Body(zombie->getPosition()).centre() - s) > kPenStand) continue;
        Plan p;
        if (planFrom(zombie, s, p)) {
          nearest = walkTo;
          stand = tile;
          break;
        }
      }
    }
    if (stand == here) {
      // On the spot's tile but off its middle: step there.
      if (frame_ - lastTap_ > 20) runTo(level, player, here->getTileGroundPos());
      return true;
    }
    return false;
  }
  // The sword recharging, or the camera still moving (the stroke's points
  // would land off where they were aimed, in the goo): wait on the spot.
  if (player.isCoolingDown() || !player.canEnterDrawState() || frame_ - cameraMovedAt_ < 2)
    return true;
  const Vec2f start = player.sprite->convertToWorldCoordinates(Vec2f(0.0f, 12.0f));
  if (!kSafeArea.contains(start)) return false;
  // Each crossing a cut; one more than its life needs, as far as the power goes.
  std::vector<Vec2f> points;
  int crossings = 0;
  for (int i = 0; static_cast<int>(points.size()) < kStrokePoints; ++i) {
    const Vec2f& next = i % 4 == 0 ? plan.b : i % 4 == 1 ? plan.t : i % 4 == 2 ? plan.s : plan.u;
    points.push_back(next);
    if (i % 2 == 0) ++crossings;
    if (crossings > plan.cuts && i % 4 == 2) break;
  }
  // End where she started, on ground she walks.
  while (!points.empty() && length(points.back() - plan.s) > 0.5f) points.pop_back();
  if (points.empty()) return false;
  if (engine::logTrace())
    engine::logTraceLine(
        "autoplay", "striking a zombie penned in at (" + std::to_string(plan.zombie->getPosition().x) + ", " +
                        std::to_string(plan.zombie->getPosition().y) + ") from (" + std::to_string(at.x) +
                        ", " + std::to_string(at.y) + "), " + std::to_string(points.size()) + " points");
  aimAt(plan.zombie);
  stroke(level, start, points);
  return true;
}

void AutoPlayer::walk(GameSceneContext& game, Level& level, Player& player) {
  if (player.isRunning() && frame_ - lastTap_ < 45) return;
  if (player.isCoolingDown()) return;
  Tile* start = player.currentTile;
  if (!start || !start->room || !start->room->floor || !level.building) return;
  BuildingFloor* floor = start->room->floor;
  const int topFloor = static_cast<int>(level.building->floors.size()) - 1;

  // Cell distances to the target over the whole building: rooms, doors and
  // the stair links left open (an open link off the route leads to a dead
  // end, and the way on may be back down).
  Building& building = *level.building;
  std::map<CellKey, int> cellDistance;
  {
    auto cellAt = [&](int f, int col, int row) -> TileCell* {
      if (f < 0 || f > topFloor) return nullptr;
      BuildingFloor& fl = *building.floors[static_cast<std::size_t>(f)];
      if (col < 0 || row < 0 || col >= fl.width || row >= fl.height) return nullptr;
      return fl.getTileCell(col, row);
    };
    std::deque<TileCell*> open;
    if (TileCell* target = building.targetCell; target && target->floor) {
      cellDistance[{target->floor->index, target->col, target->row}] = 0;
      open.push_back(target);
    }
    while (!open.empty()) {
      TileCell* cell = open.front();
      open.pop_front();
      const int f = cell->floor->index;
      const int d = cellDistance[{f, cell->col, cell->row}];
      std::vector<TileCell*> next;
      for (TileCell* n : cell->floor->getNeighborCells(cell->col, cell->row))
        if (n && n->room == cell->room) next.push_back(n);
      for (const Door* door : cell->room->doors) {
        TileCell* other = door->cellA == cell ? door->cellB : door->cellB == cell ? door->cellA : nullptr;
        if (other && !shutDoors_.count({f, cell->col, cell->row, other->col, other->row}))
          next.push_back(other);
      }
      if (auto* stair = dynamic_cast<Room_stair*>(cell->room)) {
        TileCell* above = cellAt(f + 1, cell->col, cell->row);
        auto* up = above ? dynamic_cast<Room_stair*>(above->room) : nullptr;
        if (up && !stair->upBlocked && !up->downBlocked) next.push_back(above);
        TileCell* below = cellAt(f - 1, cell->col, cell->row);
        auto* down = below ? dynamic_cast<Room_stair*>(below->room) : nullptr;
        if (down && !stair->downBlocked && !down->upBlocked) next.push_back(below);
      }
      for (TileCell* n : next) {
        if (!n || !n->floor || !n->room) continue;
        const CellKey key{n->floor->index, n->col, n->row};
        if (cellDistance.count(key)) continue;
        cellDistance[key] = d + 1;
        open.push_back(n);
      }
    }
  }
  // A vending machine, the locker or a free item a few rooms away: the
  // distances lead there first.
  std::map<CellKey, int> detourDistance;
  const bool detouring = findDetour(start, detourDistance) != nullptr;
  if (detouring) cellDistance = std::move(detourDistance);
  // A tile's distance: its cell's, or for stairs the cell they lead to.
  auto tileScore = [&](const Tile* tile) {
    if (isGoal(level, tile, topFloor)) return -1;
    int f = floor->index;
    if (const auto* stairs = dynamic_cast<const TileStairs*>(tile)) {
      if (stairs->blocked) return 1 << 29;
      f += stairs->direction == 0 ? 1 : -1;
    }
    auto it = cellDistance.find({f, tile->col / 3, tile->row / 3});
    return it == cellDistance.end() ? 1 << 29 : it->second;
  };

  // Breadth first over the loaded tiles she can stand on.
  std::map<Key, Key> from;
  std::deque<Tile*> open{start};
  from[{start->col, start->row}] = {start->col, start->row};
  Tile* best = nullptr;
  int bestScore = 1 << 30;
  goalPoints_.clear();
  while (!open.empty()) {
    Tile* tile = open.front();
    open.pop_front();
    if (tile->room && tile->room->floor != floor) continue;
    const int score = tileScore(tile);
    if (score < bestScore) {
      bestScore = score;
      best = tile;
    }
    if (score == -1) break;
    if (dynamic_cast<TileStairs*>(tile)) continue;  // walked onto, not through
    for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
      const Key key{tile->col + step.first, tile->row + step.second};
      if (from.count(key)) continue;
      Tile* next = level.getTile(key);
      // Stairs are walked onto, not stood on.
      const bool stairs = dynamic_cast<TileStairs*>(next) != nullptr;
      if (!next || (!stairs && !walkable(level, next))) continue;
      if (stairs && static_cast<TileStairs*>(next)->blocked) continue;
      // Furniture is cut from inside its own room: a slash stops at the room's edge.
      if (next->room != tile->room && !level.isPositionValid(next->getTileGroundPos())) continue;
      // Walls between rooms are solid pieces along the tiles' edges.
      // From her own tile the way starts where she stands (its centre may be taken).
      const Vec2f to = next->getTileGroundPos();
      if (!lineIsClear(level, tile->getTileGroundPos(), to, true) &&
          !(tile == start && lineIsClear(level, player.getPosition(), to, true)))
        continue;
      from[key] = {tile->col, tile->row};
      open.push_back(next);
    }
  }
  // A detour to a vending machine or the locker: dropped when it takes too
  // long; once there, the balloon is tapped (or she waits for it).
  const auto goalPoint = goalPoints_.find(best);
  if (best && bestScore == -1 && goalPoint != goalPoints_.end()) {
    InteractionTarget* target = level.getInteractionTarget(goalPoint->second);
    if (wantsTarget(level, target, best->room)) {
      // The clock runs from when the detour began, whichever machine or
      // locker it makes for: changing its mind between two near each other
      // does not wind it back. Only after a while without one does a new
      // detour begin.
      if (!detour_ || frame_ - detourSeenAt_ > kDetourPause) {
        detourSince_ = frame_;
        detourTargets_.clear();
      }
      detourSeenAt_ = frame_;
      detourTargets_.insert(target);
      if (target != detour_) {
        detour_ = target;
        if (engine::logTrace())
          engine::logTraceLine(
              "autoplay", std::string("a detour to the ") +
                              (dynamic_cast<InteractionLocker*>(target)    ? "red locker"
                               : dynamic_cast<InteractionGetItem*>(target) ? "locker with an item"
                                                                           : "vending machine") +
                              " at tile (" + std::to_string(best->col) + ", " + std::to_string(best->row) +
                              ")");
      }
      if (frame_ - detourSince_ > kDetourFrames) {
        if (engine::logTrace())
          engine::logTraceLine("autoplay", "giving up a detour to " + std::to_string(detourTargets_.size()) +
                                               " place(s) after " + std::to_string((frame_ - detourSince_) / 60) +
                                               " s");
        givenUp_.insert(detourTargets_.begin(), detourTargets_.end());
        detour_ = nullptr;
        return;
      }
      if (best == start) {
        if (player.interactionTarget != target && frame_ - lastTap_ > 30) {
          if (length(goalPoint->second - player.getPosition()) > 2.0f &&
              lineIsClear(level, player.getPosition(), goalPoint->second))
            runTo(level, player, goalPoint->second);
          else
            stepOff(level, player, start);
        }
        return;
      }
    }
  }
  if (detouring && bestScore != -1 && (!best || best == start)) {
    // Its balloon stays shut while zombies of its room are about: go for
    // them, or wait for the last to fall (the detour's time still runs).
    if (level.areZombiesInRoom(start->room)) {
      huntZombie(level, player);
      return;
    }
    // In the piece's cell and still no place to use it from: forget it.
    piecesGivenUp_.insert(detourPiece_);
    detourPiece_ = nullptr;
    return;
  }
  trapped_.clear();
  if (!best || best == start || start->room->lockedDown) {
    // Shut in (a hazard room seals itself until its zombies are dead): go for
    // the zombies of her room she can reach; the ones penned in where she
    // cannot walk are struck from beside the pen.
    Tile* toZombie = nullptr;
    const Zombie* hunted = nullptr;
    for (Zombie* zombie : level.zombies) {
      if (!zombie->active || zombie->isDead() || zombie->room != start->room) continue;
      Tile* tile = level.getTileAt(zombie->getPosition());
      if (!tile || tile->room != start->room) continue;
      if (tile == start || from.count({tile->col, tile->row})) {
        if (!toZombie && tile != start) {
          toZombie = tile;
          hunted = zombie;
        }
      } else if (start->room->lockedDown) {
        trapped_.insert(zombie);
      }
    }
    // One that stands with its body in a wall (pressed against the back
    // wall, it leaves only its feet out of it) no stroke cuts: stand off
    // where it has a straight way to her, and let it come.
    if (toZombie && start->room->lockedDown && (ignored(hunted) || bodyInWall(level, hunted))) {
      Tile* lure = lureSpot(level, player, from, hunted);
      if (lure == start) {
        if (engine::logTrace() && frame_ % 60 == 0)
          engine::logTraceLine("autoplay", "waiting for a zombie at (" +
                                               std::to_string(hunted->getPosition().x) + ", " +
                                               std::to_string(hunted->getPosition().y) + ") to come");
        return;
      }
      if (lure) toZombie = lure;
    }
    if (toZombie) {
      best = toZombie;
    } else if (!trapped_.empty()) {
      Tile* stand = nullptr;
      if (strikePenned(level, player, from, stand)) return;
      if (!stand) stand = roamSpot(level, from);
      if (stand) best = stand;
    }
  }
  if ((!best || best == start) && start->room->lockedDown) {
    // Sealed in with nothing to strike from here: the doors are not shut for
    // good (the goo goes with the last zombie); wait, off any edge.
    if (engine::logTrace()) {
      engine::logTraceLine("autoplay",
                           "sealed in, " + std::to_string(trapped_.size()) + " zombies penned in");
      if (frame_ % 60 == 0) traceZombiesOfRoom(level, start->room, from);
    }
    if (huntZombie(level, player)) return;
    stepOff(level, player, start);
    return;
  }
  if (!best || best == start) {
    // The way the building's doors promise is shut from this side (furniture
    // on the far side of a doorway is cut only from its own room): forget
    // those doors and plan again next time.
    for (const auto& [key, parent] : from) {
      (void)parent;
      Tile* tile = level.getTile(key);
      if (!tile || !tile->room) continue;
      for (const Key& step : {Key{1, 0}, Key{-1, 0}, Key{0, 1}, Key{0, -1}}) {
        Tile* next = level.getTile({key.first + step.first, key.second + step.second});
        // A room still loading (she has just come in, or up the stairs) has
        // tiles without their doors and walls yet: nothing is known of it.
        if (!next || !next->room || next->room == tile->room || !next->room->isLoaded() ||
            !tile->room->isLoaded() || from.count({next->col, next->row}) || tileScore(next) >= bestScore)
          continue;
        shutDoors_.insert({floor->index, tile->col / 3, tile->row / 3, next->col / 3, next->row / 3});
        shutDoors_.insert({floor->index, next->col / 3, next->row / 3, tile->col / 3, tile->row / 3});
      }
    }
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "nowhere to go, score " + std::to_string(bestScore) + " from tile (" +
                                           std::to_string(start->col) + ", " + std::to_string(start->row) +
                                           "), " + std::to_string(from.size()) + " tiles reached");
    // Shut in (a hazard room seals itself until its zombies are dead): hunt them.
    if (huntZombie(level, player)) return;
    traceZombiesOfRoom(level, start->room, from);
    // Caught on an edge (a dash can end anywhere): step off it.
    stepOff(level, player, start);
    return;
  }
  std::vector<Tile*> path;
  for (Key key{best->col, best->row}; key != Key{start->col, start->row}; key = from[key])
    path.push_back(level.getTile(key));
  std::reverse(path.begin(), path.end());

  const Vec2f at = player.getPosition();
  // Furniture across the way: cut through it from inside its room when the
  // sword is ready (else wait for it); in a room ahead, walk up to it first.
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec2f p = path[i]->getTileGroundPos();
    if (level.isPositionValid(p)) continue;
    // Cut from the tile next to it: a stroke aimed across tiles meets a wall's corner.
    if (path[i]->room != start->room || i >= 1) {
      path.resize(i);
      break;
    }
    if (!player.isCoolingDown() && player.canEnterDrawState()) {
      // Strokes that leave it standing: it is in the way for good.
      if (++cutStrokes_[tileKey(path[i])] > kFutileCuts) {
        uncut_.insert(tileKey(path[i]));
        return;
      }
      const bool cut = stroke(level, player, p, 30.0f);
      if (engine::logTrace())
        engine::logTraceLine(
            "autoplay", std::string(cut ? "cutting through furniture" : "cannot cut") + " at tile (" +
                            std::to_string(path[i]->col) + ", " + std::to_string(path[i]->row) +
                            ") from tile (" + std::to_string(start->col) + ", " + std::to_string(start->row) +
                            ") at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
      // No stroke fits from here (a wall's corner is in the way): move first.
      if (!cut) stepOff(level, player, start);
    }
    return;
  }
  if (path.empty()) return;
  if (frame_ - lastTap_ < 20) return;
  // Taps are aimed through the camera: let it come to rest first (it trails her).
  if (Camera* camera = game.getCamera()) {
    const Vec2f moved = camera->position - lastCamera_;
    lastCamera_ = camera->position;
    if (length(moved) > 0.05f && frame_ - lastTap_ < 40) return;
  }
  // The farthest tile of the path she can run to in a straight line.
  Vec2f target = path.front()->getTileGroundPos();
  if (!lineIsClear(level, at, target)) {
    // Off the line between tile centres (a doorway's frame is in the way): centre on her tile first.
    const Vec2f centre = start->getTileGroundPos();
    if (length(centre - at) > 0.75f && lineIsClear(level, at, centre)) {
      target = centre;
    } else {
      // Neither the next tile nor her own tile's middle in a straight line: step aside.
      stepOff(level, player, start);
      return;
    }
  } else {
    for (std::size_t i = 0; i < path.size() && i < kWaypointTiles; ++i) {
      const Vec2f p = path[i]->getTileGroundPos();
      if (!lineIsClear(level, at, p)) break;
      target = p;
    }
  }
  // The last step onto a machine's spot: the spot itself.
  if (goalPoint != goalPoints_.end() && bestScore == -1 && length(target - best->getTileGroundPos()) < 1.0f &&
      lineIsClear(level, at, goalPoint->second))
    target = goalPoint->second;
  (void)game;
  if (engine::logTrace())
    engine::logTraceLine("autoplay",
                         "at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") tile (" +
                             std::to_string(start->col) + ", " + std::to_string(start->row) + ") to tile (" +
                             std::to_string(best->col) + ", " + std::to_string(best->row) + ") score " +
                             std::to_string(bestScore) + ", running to (" + std::to_string(target.x) + ", " +
                             std::to_string(target.y) + "), " + player.machine.getCurrentState()->label +
                             ", last target (" + std::to_string(player.runTarget.x) + ", " +
                             std::to_string(player.runTarget.y) + ")");
  runTo(level, player, target);
}

bool AutoPlayer::safeForTouch(Player& player, Vec2f scene) const {
  // Clear of the HUD at the top, the item buttons and the tutorial at the
  // bottom, and of her own touch area (which starts a slash drawing).
  if (!kSafeArea.contains(scene)) return false;
  const Vec2f own = player.sprite->convertToObjectCoordinates(scene);
  if (own.x > -26.0f && own.x < 26.0f && own.y > -16.0f && own.y < 40.0f) return false;
  // Nor on the balloon over the furniture beside her: its button takes the
  // finger, and a run that starts there goes nowhere (it bobs a little).
  const InteractionTarget* target = player.interactionTarget;
  if (target && target->balloon) {
    const engine::Widget* button = target->balloon->getButton();
    if (button && button->isTouchEnabled() && button->isShownOnScreen())
      for (const Vec2f& d :
           {Vec2f(), Vec2f(8.0f, 0.0f), Vec2f(-8.0f, 0.0f), Vec2f(0.0f, 8.0f), Vec2f(0.0f, -8.0f)})
        if (button->hitTest({scene.x + d.x, scene.y + d.y})) return false;
  }
  return true;
}

void AutoPlayer::stepOff(Level& level, Player& player, Tile* tile) {
  if (frame_ - lastTap_ < 30) return;
  const Vec2f at = player.getPosition();
  // To the middle of her tile, else one direction after another.
  const Vec2f centre = tile->getTileGroundPos();
  if (length(centre - at) > 3.0f && lineIsClear(level, at, centre)) {
    runTo(level, player, centre);
    return;
  }
  for (int tries = 0; tries < 8; ++tries) {
    const float angle = static_cast<float>(jiggle_++ % 8) * 0.785398f;
    const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * 40.0f;
    if (!lineIsClear(level, at, to)) continue;
    runTo(level, player, to);
    return;
  }
  // Wedged between furniture and a wall (a dash ends anywhere, and a slash
  // passes what a walk does not): shorter steps, else cut her way out
  // toward the middle of her tile, through whatever stands there.
  for (const float reach : {20.0f, 10.0f})
    for (int dir = 0; dir < 8; ++dir) {
      const float angle = static_cast<float>(dir) * 0.785398f;
      const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * reach;
      if (!lineIsClear(level, at, to)) continue;
      runTo(level, player, to);
      return;
    }
  if (!player.isCoolingDown() && player.canEnterDrawState()) {
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "wedged at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                           "): cutting a way out");
    if (length(centre - at) > 3.0f && stroke(level, player, centre, 30.0f)) return;
    for (int dir = 0; dir < 8; ++dir) {
      const float angle = static_cast<float>(dir) * 0.785398f;
      if (stroke(level, player, at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * 30.0f, 15.0f)) return;
    }
  }
  lastTap_ = frame_;
}

void AutoPlayer::runTo(Level& level, Player& player, Vec2f world) {
  const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(world);
  if (safeForTouch(player, scene)) {
    tap(scene);
    return;
  }
  // Put the finger down somewhere safe, slide it to the point and lift it
  // there: she runs to where the finger is.
  const Vec2f at = level.objectsLayer->convertToWorldCoordinates(player.getPosition());
  for (const Vec2f& offset : {Vec2f(0.0f, 70.0f), Vec2f(70.0f, 0.0f), Vec2f(-70.0f, 0.0f),
                              Vec2f(0.0f, -70.0f), Vec2f(60.0f, 60.0f), Vec2f(-60.0f, 60.0f)}) {
    const Vec2f away = at + offset;
    if (!safeForTouch(player, away)) continue;
    touch(engine::InputEvent::Kind::TouchDown, away);
    touch(engine::InputEvent::Kind::TouchMove, scene);
    touch(engine::InputEvent::Kind::TouchUp, scene);
    lastTap_ = frame_;
    return;
  }
}

}  // namespace autoplay
