#pragma once
// The autoplay bot. It plays from the main menu ("Play", the mission
// window's "START") through a whole run using only the touches a player
// makes: taps to run, strokes that start on the girl to slash. To decide it
// reads the level (tiles, rooms, doors, stairs, zombies, interaction
// targets) and never writes it. It walks the route's stairs floor by floor,
// reads the notes and TVs in the rooms it crosses, slashes zombies that come
// near when the sword is ready (a long stroke through as many as it reaches,
// drawn only when it ends before the soonest bite and landing where the
// zombies are slowest to bite), runs from a bite no stroke stops in time,
// backs away from them while the sword recharges, buys food and drinks at the
// vending machines it passes while it has the gold, opens the red locker
// once, eats and drinks from the bag when hurt, closes the windows that
// open, and taps the target computer on the top floor. Once the run has an
// outcome it plays to its end as a player does: it closes the target's
// messages, answers "Leave building?" with "Ok", waits for the results (of
// a won or a lost run) and taps "MAIN MENU"; it is finished shortly after
// the menu is back (or when the end does not come, or it made no progress
// for too long: stuck).
//
// This is the run driver: each frame it picks what to do and hands the doing
// to its parts: the finger (Fingers), the bite model (BiteModel), the stroke
// planner (StrokePlanner), the way through the building (Navigation) and the
// windows and menus (WindowPlayer). The detours to vending machines and
// lockers are planned in Detours.cpp, the walk in Walk.cpp.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/InputScript.h"
#include "game/autoplay/BiteModel.h"
#include "game/autoplay/Fingers.h"
#include "game/autoplay/Navigation.h"
#include "game/autoplay/StrokePlanner.h"
#include "game/autoplay/WindowPlayer.h"
#include "game/objects/geometry/Vec2f.h"

class GameSceneContext;
class InteractionTarget;
class Level;
class LevelObjectPrototype;
class Player;
class Room;
class Tile;
class Zombie;

namespace autoplay {

class RunMonitor;

class AutoPlayer {
 public:
  // `send` delivers a touch before the next frame, as a finger's would be.
  using Send = Fingers::Send;
  AutoPlayer(RunMonitor& monitor, Send send);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  bool finished() const { return finished_; }
  bool stuck() const { return stuck_; }

  // Game time without progress (a new floor, a kill, a room) after which a
  // run counts as stuck.
  static constexpr std::uint64_t kStuckFrames = 60 * 150;

 private:
  using Reached = Navigation::Reached;
  struct WalkPlan;

  void update();
  // After the outcome: the run's end played out, then finished.
  void playOutcome();
  void playRun(GameSceneContext& game);
  // Her next move in the game state, the first of: evading, an item, a
  // stroke, backing away, a balloon, walking on.
  void chooseMove(GameSceneContext& game, Level& level, Player& player);
  void noteProgress(GameSceneContext& game);
  // A trace line naming what took her life (a bite, a hazard) and what she was doing.
  void traceHurt(GameSceneContext& game);
  void trackZombies(Level& level);

  // A bite is coming sooner than a stroke can stop it: run out of its reach.
  bool evade(Level& level, Player& player);
  // The sword is recharging (or, `within`, whatever it does): back away from
  // a zombie that comes too close.
  bool keepAway(Level& level, Player& player, float within = 0.0f);
  // The zombie can come at her: it stands in her room (the only one it
  // chases in) with nothing between them, or right by her.
  bool threatens(Level& level, const Player& player, const Zombie* zombie) const;
  // Walks toward the nearest zombie of her room; false when there is none to reach.
  bool huntZombie(Level& level, Player& player);
  bool tapBalloon(Level& level, Player& player);
  // Moves her off a spot where neither a walk nor a stroke gets on.
  void stepOff(Level& level, Player& player, Tile* tile);
  // Wedged where no run gets out: a stroke out toward the middle of her
  // tile, else any way; false when none was made.
  bool cutOut(Level& level, Player& player, vexlo::Vec2f centre);

  // Detours.cpp: a vending machine or the locker is worth a detour.
  bool wantsTarget(Level& level, const InteractionTarget* target, Room* room) const;
  // The same for a piece of a room not yet loaded.
  bool wantsPiece(const LevelObjectPrototype& piece) const;
  // The nearest piece of her floor worth a detour, a few rooms away at
  // most, with the cell distances to it; none while she is shut in.
  const LevelObjectPrototype* findDetour(Level& level, Tile* start, CellField& distance);
  // Keeps the clock of the detour to `found`; false once it took too long.
  bool keepDetour(const LevelObjectPrototype* found, const TileCell* cell);
  bool isGoal(Level& level, const Tile* tile, int topFloor) const;
  // At the end of the search, a machine or locker to use: true when the walk ends here.
  bool playDetourGoal(Level& level, Player& player, const WalkPlan& plan);
  // A detour with no place found to use it from: hunts, or gives it up.
  void stallDetour(Level& level, Player& player, Tile* start);

  // Walk.cpp: one step of the walk along the route (or a detour).
  void walk(GameSceneContext& game, Level& level, Player& player);
  void planWalk(Level& level, Player& player, Tile* start, WalkPlan& plan);
  // Shut in: the zombies she can reach, penned ones struck from beside the
  // pen; true when the walk ends here.
  bool playShutIn(Level& level, Player& player, WalkPlan& plan);
  void waitSealed(Level& level, Player& player, const WalkPlan& plan);
  void nowhereToGo(Level& level, Player& player, const WalkPlan& plan);
  void followPath(GameSceneContext& game, Level& level, Player& player, const WalkPlan& plan);
  // Furniture across the path: cut from inside its room, or the path ends
  // before it; true when the walk ends here.
  bool cutOnPath(Level& level, Player& player, Tile* start, std::vector<Tile*>& path);
  // The farthest tile of the path she can run to in a straight line; false
  // when she had to step aside instead.
  bool waypoint(Level& level, Player& player, Tile* start, const std::vector<Tile*>& path, vexlo::Vec2f& target);
  // Trace lines on the zombies of a room and the tiles around each.
  void traceZombiesOfRoom(Level& level, const Room* room, const Reached& reached) const;
  // A tile of `reached` beside the pen of a zombie of `trapped_` that no
  // stroke cuts where it stands, another every few seconds; or none.
  Tile* roamSpot(Level& level, const Reached& reached) const;
  // The zombie's body is all in a wall's solid piece: no stroke crosses it there.
  static bool bodyInWall(Level& level, const Zombie* zombie);
  // A tile of `reached` to wait on for the zombie to come to her (her own
  // when she stands right), or none.
  Tile* lureSpot(Level& level, Player& player, const Reached& reached, const Zombie* zombie) const;

  RunMonitor& monitor_;
  Fingers fingers_;
  BiteModel bites_;
  StrokePlanner strokes_;
  Navigation nav_;
  WindowPlayer windows_;
  std::shared_ptr<void> frameToken_;
  std::uint64_t endAt_ = 0;
  std::uint64_t outcomeAt_ = 0;  // the frame the run got its outcome
  // Progress: the last frame anything moved the run on.
  std::uint64_t progressAt_ = 0;
  int lastFloor_ = -1;
  int lastKills_ = 0;
  const void* lastRoom_ = nullptr;
  std::set<const void*> roomsSeen_;
  std::set<const InteractionTarget*> read_;
  vexlo::Vec2f lastCamera_;
  // Where the camera was a frame ago, and the last frame it moved.
  vexlo::Vec2f cameraAt_;
  std::uint64_t cameraMovedAt_ = 0;
  int jiggle_ = 0;
  // The frame an evading run should have arrived by.
  std::uint64_t evadeUntil_ = 0;
  // The gold she had when she last shopped at each machine.
  std::map<const InteractionTarget*, int> shopped_;
  // Detours given up (never reached in time).
  std::set<const InteractionTarget*> givenUp_;
  const InteractionTarget* detour_ = nullptr;
  std::set<const LevelObjectPrototype*> piecesGivenUp_;
  // Where on a goal tile a machine or the locker is used from.
  mutable std::map<const Tile*, vexlo::Vec2f> goalPoints_;
  const LevelObjectPrototype* detourPiece_ = nullptr;
  // Frames spent on detours to each piece, and on her floor.
  std::map<const LevelObjectPrototype*, std::uint64_t> detourFrames_;
  std::uint64_t detourPlannedAt_ = 0;
  int detourFloor_ = -1;
  std::uint64_t floorDetourFrames_ = 0;
  // When the detour to a machine or the locker began, when it was last
  // planned, and every one it made for meanwhile (given up together).
  std::uint64_t detourSince_ = 0;
  std::uint64_t detourSeenAt_ = 0;
  std::set<const InteractionTarget*> detourTargets_;
  bool lockerOpened_ = false;
  int gold_ = 0;
  bool bagHasRoom_ = false;
  int bagItems_ = 0;
  // Zombies of a sealed room penned in where she cannot walk (by hazards,
  // furniture, walls): struck from beside the pen, never run from.
  std::set<const Zombie*> trapped_;
  bool finished_ = false;
  bool stuck_ = false;
  float lastLife_ = 0.0f;
  // The bot's last decision, for the trace.
  std::string lastAction_ = "nothing";
  std::string lastState_;
};

}  // namespace autoplay
