/*
 * Chooses, on each engine update, the bot's next touch from the state of the level and the run. An
 * update steps the finger's frame clock, then goes one of three ways: the end of the run, the
 * running game, or the menu. In the game it first refreshes the bite model, the progress clock and
 * the copies of gold and bag, then deals with an open window, and only then picks a move. The
 * moves are tried in order of urgency, and a helper that returns true has taken the turn, even if
 * it only chose to wait. Waits and deadlines are counted in the finger's frames.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/scene/Director.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/autoplay/BotTuning.h"
#include "game/building/BuildingFloor.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/inventory/PlayerInventory.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/objects/GameSprite.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/run/GameSceneContext.h"
#include "game/run/RunMonitor.h"

using vexlo::Vec2f;

namespace autoplay {

// The stroke planner is given the finger and the bite model, and the window player the finger.
// Members are constructed in the order the class declares them, so those two must stay declared
// ahead of their users.
AutoPlayer::AutoPlayer(RunMonitor& monitor, Send send)
    : monitor_(monitor), fingers_(std::move(send)), strokes_(fingers_, bites_), windows_(fingers_) {
  // The callback captures this, so the bot must stay at one address while it is registered; the
  // token is kept as a member for that time.
  frameToken_ = vexlo::GameEngine::instance()->onUpdate.registerObserver([this](float) { update(); });
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::update() {
  // Stepped before any early return, because the deadlines below are measured on this clock and
  // have to run on while no move is being chosen.
  fingers_.nextFrame();
  if (finished_) return;
  const RunStatus& run = monitor_.status();
  if (run.outcome != RunOutcome::Running || run.ended) {
    playOutcome();
    return;
  }
  GameSceneContext* game = RunMonitor::runningGame();
  // Comes before the busy test, so that life lost in the middle of a gesture is noticed in the
  // frame it happens.
  if (game && engine::logTrace()) traceHurt(*game);
  // One gesture at a time: no new decision is made until the finger has finished the last one.
  if (fingers_.busy()) return;
  // While one scene gives way to the next the engine takes no touches: a
  // stroke then is lost, and furniture it was meant for would be taken for
  // furniture no stroke cuts.
  if (engine::Director::instance().inTransition()) return;
  if (game) {
    playRun(*game);
  } else {
    windows_.playMenu();
  }
}

void AutoPlayer::playOutcome() {
  const RunStatus& run = monitor_.status();
  const std::uint64_t frame = fingers_.frame();
  // Zero means not yet set, so only the first call after the outcome starts this clock.
  if (!outcomeAt_) outcomeAt_ = frame;
  // Once the run has ended the game counts as gone, even if a scene is still there, and only the
  // short final wait is left.
  GameSceneContext* game = run.ended ? nullptr : RunMonitor::runningGame();
  if (game && frame - outcomeAt_ < kEndLimit) {
    if (!fingers_.busy()) windows_.playEnd(*game);
    return;
  }
  // Reached with a game only when kEndLimit has run out. The next line sets endAt_, so the warning
  // is written once.
  if (game && !endAt_) engine::logWarning("autoplay", "the run's results did not end; stopping");
  if (!endAt_) endAt_ = frame + kEndFrames;
  if (frame >= endAt_) finished_ = true;
}

void AutoPlayer::noteProgress(GameSceneContext& game) {
  const std::uint64_t frame = fingers_.frame();
  const RunStatus& run = monitor_.status();
  Player* player = game.getPlayer();
  // Held as a bare address: it is compared and stored, never followed, so it does no harm if the
  // room is later destroyed.
  const void* room = player && player->currentTile ? player->currentTile->room : nullptr;
  // insert() reports true only for a room not met before, so walking to and fro between known
  // rooms does not count as progress. It is skipped when an earlier test already holds; a new room
  // entered in that same frame is then counted on the next call.
  if (progressAt_ == 0 || run.floorReached != lastFloor_ || run.kills != lastKills_ ||
      (room && roomsSeen_.insert(room).second)) {
    progressAt_ = frame;
    lastFloor_ = run.floorReached;
    lastKills_ = run.kills;
  }
  lastRoom_ = room;
  // Strokes are aimed through the camera, which trails her and shakes.
  if (const Camera* camera = game.getCamera()) {
    // Shifts of up to 0.05 between two calls count as standing still.
    if (length(camera->position - cameraAt_) > 0.05f) cameraMovedAt_ = frame;
    cameraAt_ = camera->position;
  }
  // 60 * 150 = 9000 frames, reported as 150 s. Setting both flags lets the owner tell this end
  // from a normal one, which leaves stuck_ false.
  if (frame - progressAt_ > kStuckFrames) {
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
  // Comes ahead of the tests below, so the bite model is kept up to date even in frames where a
  // window is open or she cannot take input.
  trackZombies(*level);
  noteProgress(game);
  if (finished_) return;
  if (game.getStateMachine().getCurrentState() == game.getMessageState()) {
    windows_.playWindow(game);
    return;
  }
  windows_.noWindow();
  // These copies serve the shopping decisions made later in the turn. Without player data the old
  // values stand; without an inventory the bag counts as empty but with no room. With a capacity
  // of 4, three items leave room and four do not.
  if (PlayerData* data = game.getPlayerData()) {
    gold_ = data->gold;
    bagItems_ = data->inventory ? static_cast<int>(data->inventory->bag.size()) : 0;
    bagHasRoom_ = data->inventory && bagItems_ < data->inventory->bagCapacity;
  }
  // In any state other than play or a message the bot waits and touches nothing.
  if (game.getStateMachine().getCurrentState() != game.getGameState()) return;
  if (player->isBusy()) return;
  if (!player->inputEnabled) return;
  chooseMove(game, *level, *player);
}

// The order is the priority: a bite about to land comes before healing, healing before striking,
// and walking is what remains. The plain keepAway acts only while the sword is not ready; the
// second call, with a distance, acts in either case.
void AutoPlayer::chooseMove(GameSceneContext& game, Level& level, Player& player) {
  if (evade(level, player)) {
    lastAction_ = "evading a bite";
  } else if (windows_.useItem(game)) {
    lastAction_ = "using an item";
  } else if (strokes_.windThrough(level, player)) {
    lastAction_ = "a winding stroke";
  } else if (strokes_.slashNearZombie(level, player)) {
    lastAction_ = "a slash";
  } else if (keepAway(level, player)) {
    lastAction_ = "backing away";
  } else if (keepAway(level, player, kCornered)) {
    // Too close to one she cannot cut from here: get out of its reach.
    lastAction_ = "getting out of reach";
  } else if (tapBalloon(level, player)) {
    lastAction_ = "a balloon";
  } else {
    lastAction_ = "walking";
    walk(game, level, player);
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
  // The state she was in at the previous call, since the blow itself may already have moved her
  // into another one.
  const std::string was = lastState_;
  lastState_ = player.machine.getCurrentState()->label;
  const float before = lastLife_, after = data->life;
  lastLife_ = after;
  // lastLife_ starts at 0, so the first reading of a run is a rise and writes nothing; healing
  // passes silently too.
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
  // A second pass lists all living, active zombies within 60 px, the nearest included, because the
  // one that bit need not be the one nearest now.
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

void AutoPlayer::trackZombies(Level& level) {
  bites_.track(level);
  strokes_.forgetGone(level);
}

bool AutoPlayer::huntZombie(Level& level, Player& player) {
  // Leaves 20 frames between taps, so that a run has time to take effect before it is aimed anew.
  if (fingers_.sinceTap() < 20 || !player.currentTile) return false;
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
  // Stops 60 px short: from 100 px away she runs 0.4 of the gap, which is 40 px. At 70 px or less
  // the goal is her own position, and the next test then returns false.
  const Vec2f to = best > 70.0f ? at + d * ((best - 60.0f) / best) : at;
  if (length(to - at) < 5.0f || !nav_.lineIsClear(level, at, to)) return false;
  fingers_.runTo(level, player, to);
  return true;
}

bool AutoPlayer::threatens(Level& level, const Player& player, const Zombie* zombie) const {
  // A zombie never leaves its room and chases and bites only in it: one
  // beyond a wall or a doorway is no threat, however close; nor is one on the
  // far side of furniture or a hazard (it walks round, or stays penned in),
  // until it stands right by her.
  const Tile* tile = level.getTileAt(zombie->getPosition());
  if (!tile || !player.currentTile || tile->room != player.currentTile->room) return false;
  // A penned zombie is ruled out before the distance is looked at, so it is no threat even within
  // kBiteClose.
  if (trapped_.count(zombie)) return false;
  const Vec2f at = player.getPosition();
  // Within kBiteClose the clear line is not asked for; further off it is required.
  return length(zombie->getPosition() - at) < kBiteClose || nav_.lineIsClear(level, zombie->getPosition(), at);
}

bool AutoPlayer::evade(Level& level, Player& player) {
  if (!player.currentTile) return false;
  const Vec2f at = player.getPosition();
  const float soonest = bites_.soonestBite(level, at);
  if (soonest >= kEvadeSeconds) return false;
  // Already on her way out of reach.
  if (fingers_.frame() < evadeUntil_ && player.isRunning()) return true;
  // A run that passes by a zombie about to bite, or through one, is no way out.
  auto passesBy = [&](Vec2f to) {
    // Samples the run about every 4 px: 30 px gives 7 points. At least one step is taken, which
    // also avoids dividing by zero. The start is left out, or a zombie already beside her would
    // rule out every direction.
    const Vec2f d = to - at;
    const int steps = std::max(1, static_cast<int>(length(d) / 4.0f));
    for (int i = 1; i <= steps; ++i) {
      const Vec2f p = at + d * (static_cast<float>(i) / static_cast<float>(steps));
      for (const Zombie* zombie : level.zombies) {
        if (!zombie->active || zombie->isDead()) continue;
        const float near = length(zombie->getPosition() - p);
        // Within 14 px any living zombie blocks the way; one that is biting blocks it from 26 px.
        if (near < 14.0f || (near < 26.0f && zombie->isBiting())) return true;
      }
    }
    return false;
  };
  // Of the points around her a straight run reaches, the one where the
  // soonest bite is furthest off (a bite aimed at where she stood misses
  // once she has left it).
  Vec2f bestSpot;
  // Lower than any score a reachable spot should get, so it also marks that none was found.
  float bestTime = -100.0f;
  float bestRun = 0.0f;
  for (const float run : {kEvadeRun, kEvadeRun * 0.6f}) {
    // Sixteen directions, 22.5 degrees apart, make the full circle.
    for (int i = 0; i < 16; ++i) {
      const float angle = static_cast<float>(i) * 0.3926991f;
      const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * run;
      if (!level.getTileAt(to) || !nav_.lineIsClear(level, at, to)) continue;
      // The run itself takes time the zombies use.
      float t = bites_.soonestBite(level, to) + run / player.speed;
      // A penalty, not a ban: a run past a zombie loses to any clear one, but is still taken when
      // there is nothing better.
      if (passesBy(to)) t -= 10.0f;
      // The margin lets the earlier candidate win a near tie.
      if (t > bestTime + 0.01f) {
        bestTime = t;
        bestSpot = to;
        bestRun = run;
      }
    }
    // The shorter ring, at 60 percent of the run, is tried only when the full one has no spot
    // scoring 1.0 or more.
    if (bestTime >= 1.0f) break;
  }
  if (bestTime < -10.0f) return false;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "a bite in " + std::to_string(soonest) + " s: running from (" +
                                         std::to_string(at.x) + ", " + std::to_string(at.y) + ") to (" +
                                         std::to_string(bestSpot.x) + ", " + std::to_string(bestSpot.y) +
                                         "), " + player.machine.getCurrentState()->label);
  fingers_.runTo(level, player, bestSpot);
  // The time of the run in frames, plus 2 to spare. With a run of 60 px, a speed of 120 and 60
  // frames a second that is 30 + 2 = 32. Until then, as long as she is running, evade keeps the
  // turn without another tap.
  evadeUntil_ = fingers_.frame() + static_cast<std::uint64_t>(bestRun / player.speed * kFrameRate) + 2;
  return true;
}

bool AutoPlayer::keepAway(Level& level, Player& player, float within) {
  // The sword is recharging: back away from a zombie that comes too close.
  // With `within`, whatever the sword does.
  if (within <= 0.0f && player.canEnterDrawState() && !player.isCoolingDown()) return false;
  const float range = within > 0.0f ? within : kKeepAway;
  // Too soon for a new tap. If she is still running the turn is kept, so nothing else cuts the run
  // short; if she stands, the next choice gets its chance.
  if (fingers_.sinceTap() < 12) return player.isRunning();
  const Vec2f at = player.getPosition();
  Vec2f push;
  bool near = false;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead() || !threatens(level, player, zombie)) continue;
    const Vec2f d = at - zombie->getPosition();
    const float distance = length(d);
    // A zombie exactly on her spot gives no direction, and the next line would divide by zero.
    if (distance > range || distance < 0.01f) continue;
    // The closer the zombie, the harder it pushes: with a range of 50, one at 20 px adds 30 and
    // one at 40 px adds 10.
    push = push + d * ((range - distance) / distance);
    near = true;
  }
  // Zombies on opposite sides can cancel each other out. There is then no direction to take, and
  // the next line could not scale the push to length 1.
  if (!near || length(push) < 0.01f) return false;
  const Vec2f dir = push * (1.0f / length(push));
  // The first of a few directions around straight away that leaves room to run.
  for (const float turn : {0.0f, 0.6f, -0.6f, 1.2f, -1.2f, 1.8f, -1.8f}) {
    // Turns the unit vector by the angle in radians, which keeps its length, so each candidate
    // goal lies 60 px away.
    const Vec2f d(dir.x * engine::pmath::cos(turn) - dir.y * engine::pmath::sin(turn),
                  dir.x * engine::pmath::sin(turn) + dir.y * engine::pmath::cos(turn));
    const Vec2f to = at + d * 60.0f;
    if (!nav_.lineIsClear(level, at, to)) continue;
    fingers_.runTo(level, player, to);
    return true;
  }
  return false;
}

bool AutoPlayer::tapBalloon(Level& level, Player& player) {
  InteractionTarget* target = player.interactionTarget;
  // read_ holds what was tapped for reading or as the final desk, so the same target is not tapped
  // again for that reason.
  if (!target || !target->balloon || target->blocked || read_.count(target)) return false;
  const bool reading = dynamic_cast<InteractionNote*>(target) || dynamic_cast<InteractionTv*>(target);
  const bool finalDesk = dynamic_cast<InteractionFinalDesktop*>(target) != nullptr;
  const bool detour = player.currentTile && wantsTarget(level, target, player.currentTile->room);
  if (!reading && !finalDesk && !detour) return false;
  if (!player.isIdle()) return false;
  // The balloon grows in for a moment before it takes taps.
  if (fingers_.sinceTap() < 30) return true;
  // Noted at the tap, without waiting to see what it brings. The gold is the amount held before
  // buying, so a later visit can be judged against it.
  if (detour) {
    if (dynamic_cast<InteractionLocker*>(target)) lockerOpened_ = true;
    if (dynamic_cast<InteractionSodaMachine*>(target)) shopped_[target] = gold_;
    if (dynamic_cast<InteractionGetItem*>(target)) givenUp_.insert(target);
    detour_ = nullptr;
  } else {
    read_.insert(target);
  }
  // The point is given in the balloon's own coordinates and converted, so it follows the balloon
  // wherever it is drawn.
  fingers_.tap(target->balloon->convertToWorldCoordinates(Vec2f(0.0f, 12.0f)));
  fingers_.holdFor(20);
  return true;
}

void AutoPlayer::stepOff(Level& level, Player& player, Tile* tile) {
  if (fingers_.sinceTap() < 30) return;
  const Vec2f at = player.getPosition();
  // To the middle of her tile, else one direction after another.
  const Vec2f centre = tile->getTileGroundPos();
  if (length(centre - at) > 3.0f && nav_.lineIsClear(level, at, centre)) {
    fingers_.runTo(level, player, centre);
    return;
  }
  for (int tries = 0; tries < 8; ++tries) {
    // The counter lives on between calls, so the next attempt starts one direction further on
    // instead of repeating the one just used. Eight steps of 45 degrees make the circle: after
    // direction 2 worked, the next call begins with 3.
    const float angle = static_cast<float>(jiggle_++ % 8) * 0.785398f;
    const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * 40.0f;
    if (!nav_.lineIsClear(level, at, to)) continue;
    fingers_.runTo(level, player, to);
    return;
  }
  // Wedged between furniture and a wall (a dash ends anywhere, and a slash
  // passes what a walk does not): shorter steps, else cut her way out
  // toward the middle of her tile, through whatever stands there.
  for (const float reach : {20.0f, 10.0f})
    for (int dir = 0; dir < 8; ++dir) {
      // These short steps always start from direction 0, and all eight are tried at 20 px before
      // any at 10 px.
      const float angle = static_cast<float>(dir) * 0.785398f;
      const Vec2f to = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * reach;
      if (!nav_.lineIsClear(level, at, to)) continue;
      fingers_.runTo(level, player, to);
      return;
    }
  if (cutOut(level, player, centre)) return;
  // Nothing worked. Restarting the clock makes the 30-frame test at the top space out the next
  // attempt, so the whole search is not repeated each frame.
  fingers_.restartTapClock();
}

bool AutoPlayer::cutOut(Level& level, Player& player, Vec2f centre) {
  // The way out is a stroke, so the sword must be ready; otherwise the caller waits and tries
  // again.
  if (player.isCoolingDown() || !player.canEnterDrawState()) return false;
  const Vec2f at = player.getPosition();
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "wedged at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                         "): cutting a way out");
  // Within 3 px of the middle there is no useful direction toward it, and only the tries around
  // her are left.
  if (length(centre - at) > 3.0f && strokes_.stroke(level, player, centre, 30.0f)) return true;
  // The first of eight directions, 45 degrees apart, in which the planner makes a stroke wins.
  // False means that no stroke was made.
  for (int dir = 0; dir < 8; ++dir) {
    const float angle = static_cast<float>(dir) * 0.785398f;
    const Vec2f out = at + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * 30.0f;
    if (strokes_.stroke(level, player, out, 15.0f)) return true;
  }
  return false;
}

}  // namespace autoplay
