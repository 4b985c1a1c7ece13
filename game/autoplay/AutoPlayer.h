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
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/InputScript.h"
#include "game/objects/geometry/Vec2f.h"

class GameSceneContext;
class InteractionTarget;
class Level;
class LevelObjectPrototype;
class Player;
class Room;
class Tile;
class Zombie;

namespace engine {
class Widget;
}
namespace vexlo::plugin_Morvalen {
class GameGuiInterface;
class GameGuiSoda;
}  // namespace vexlo::plugin_Morvalen

namespace autoplay {

class RunMonitor;

class AutoPlayer {
 public:
  // `send` delivers a touch before the next frame, as a finger's would be.
  using Send = std::function<void(const engine::InputEvent&)>;
  AutoPlayer(RunMonitor& monitor, Send send);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  bool finished() const { return finished_; }
  bool stuck() const { return stuck_; }

  // Game time without progress (a new floor, a kill, a room) after which a
  // run counts as stuck.
  static constexpr std::uint64_t kStuckFrames = 60 * 150;

  // Seconds before a zombie could bite her were she to stand at `spot` from
  // `after` seconds from now on, counted from then (a very large number for
  // one that never can: dead, in another room); a zombie `cut` meanwhile pauses first.
  static float secondsToBite(Level& level, const Zombie* zombie, vexlo::Vec2f spot, float after, bool cut);
  // The bite a zombie has begun meets her body were she to stand at `spot`.
  static bool biteReaches(const Zombie* zombie, vexlo::Vec2f spot);

 private:
  void update();
  void playMenu();
  void playRun(GameSceneContext& game);
  bool slashNearZombie(GameSceneContext& game, Level& level, Player& player);
  // One stroke that winds back and forth across the zombies near her, each
  // crossing a cut, as many as the sword's power pays for; it ends with a
  // step away from the one left nearest. False when none can be reached.
  bool windThrough(Level& level, Player& player);
  // The soonest of those over the level's zombies.
  float soonestBite(Level& level, vexlo::Vec2f spot) const;
  // Seconds before the zombies of its room could bite her where a dash
  // `frames` from now ends; the ones it `crossed` pause first.
  float biteAfterLanding(Level& level, vexlo::Vec2f spot, float frames,
                         const std::set<const Zombie*>& crossed) const;
  // A bite is coming sooner than a stroke can stop it: run out of its reach.
  bool evade(Level& level, Player& player);
  // Where a zombie will be `frames` from now, going as it goes.
  vexlo::Vec2f predict(const Zombie* zombie, float frames) const;
  void trackZombies(Level& level);
  void aimAt(const Zombie* zombie);
  bool ignored(const Zombie* zombie) const;
  bool keepAway(Level& level, Player& player, float within = 0.0f);
  // The zombie can come at her: it stands in her room (the only one it
  // chases in) with nothing between them, or right by her.
  bool threatens(Level& level, const Player& player, const Zombie* zombie) const;
  bool useItem(GameSceneContext& game);
  // A window is up: plays the vending machine and the locker through their
  // buttons, closes every other window with a tap.
  void playWindow(GameSceneContext& game);
  // After the outcome: the windows, "Ok" in "Leave building?", "MAIN MENU".
  void playEnd(GameSceneContext& game);
  void shop(vexlo::plugin_Morvalen::GameGuiSoda& soda);
  // A tap on the middle of a widget, wherever the window put it.
  void tapWidget(const engine::Widget* widget);
  // A vending machine or the locker is worth a detour.
  bool wantsTarget(Level& level, const InteractionTarget* target, Room* room) const;
  // The same for a piece of a room not yet loaded.
  bool wantsPiece(const LevelObjectPrototype& piece) const;
  // The nearest piece of her floor worth a detour, a few rooms away at
  // most, with the cell distances to it; none while she is shut in.
  const LevelObjectPrototype* findDetour(Tile* start, std::map<std::tuple<int, int, int>, int>& distance);
  // Walks toward the nearest zombie of her room; false when there is none to reach.
  bool huntZombie(Level& level, Player& player);
  // Strokes at the zombies of `trapped_` from where she stands; false with
  // `stand` the nearest reached tile (of `reached`, her walk's) to strike
  // from, or none.
  // Trace lines on the zombies of a room and the tiles around each.
  void traceZombiesOfRoom(Level& level, const Room* room,
                          const std::map<std::pair<int, int>, std::pair<int, int>>& reached) const;
  // A tile of `reached` beside the pen of a zombie of `trapped_` that no
  // stroke cuts where it stands, another every few seconds; or none.
  Tile* roamSpot(Level& level, const std::map<std::pair<int, int>, std::pair<int, int>>& reached) const;
  // The zombie's body is all in a wall's solid piece: no stroke crosses it there.
  static bool bodyInWall(Level& level, const Zombie* zombie);
  // A tile of `reached` to wait on for the zombie to come to her (her own
  // when she stands right), or none.
  Tile* lureSpot(Level& level, Player& player,
                 const std::map<std::pair<int, int>, std::pair<int, int>>& reached,
                 const Zombie* zombie) const;
  bool strikePenned(Level& level, Player& player,
                    const std::map<std::pair<int, int>, std::pair<int, int>>& reached, Tile*& stand);
  bool tapBalloon(Level& level, Player& player);
  // A slash stroke from her, through `through` and `beyond` pixels further,
  // cut short where a slash cannot go.
  // With `mustReach`, only a stroke that gets as far as `through` is made.
  // With a `target`, only a stroke that lands where the zombies about are slow to bite.
  bool stroke(Level& level, Player& player, vexlo::Vec2f through, float beyond, bool mustReach = false,
              const Zombie* target = nullptr);
  // Every point of the segment is free for a dash within the room.
  static bool dashClear(Level& level, const Room* room, vexlo::Vec2f from, vexlo::Vec2f to);
  // Adds a last point that takes a dash where the soonest bite after it is
  // furthest off; returns how far off (seconds).
  float landSafely(Level& level, const Room* room, std::vector<vexlo::Vec2f>& points,
                   const std::set<const Zombie*>& crossed) const;
  void walk(GameSceneContext& game, Level& level, Player& player);
  // Every point of the segment is free for a walk (or, `slashing`, for a dash).
  bool lineIsClear(Level& level, vexlo::Vec2f from, vexlo::Vec2f to, bool slashing = false) const;
  bool walkable(Level& level, const Tile* tile) const;
  static std::tuple<int, int, int> tileKey(const Tile* tile);
  bool isGoal(Level& level, const Tile* tile, int topFloor) const;
  void noteProgress(GameSceneContext& game);
  // A trace line naming what took her life (a bite, a hazard) and what she was doing.
  void traceHurt(GameSceneContext& game);

  // Runs her to a world point; a point close to her is reached by a finger
  // that lands away from her and slides there.
  void runTo(Level& level, Player& player, vexlo::Vec2f world);
  // Moves her off a spot where neither a walk nor a stroke gets on.
  void stepOff(Level& level, Player& player, Tile* tile);
  bool safeForTouch(Player& player, vexlo::Vec2f scene) const;
  void touch(engine::InputEvent::Kind kind, vexlo::Vec2f scene);
  void tap(vexlo::Vec2f scene);
  void stroke(const Level& level, vexlo::Vec2f start, const std::vector<vexlo::Vec2f>& points);

  RunMonitor& monitor_;
  Send send_;
  std::shared_ptr<void> frameToken_;
  std::uint64_t frame_ = 0;
  std::uint64_t busyUntil_ = 0;  // frames of a stroke or tap still being played
  std::uint64_t lastTap_ = 0;
  std::uint64_t endAt_ = 0;
  std::uint64_t outcomeAt_ = 0;  // the frame the run got its outcome
  int menuStep_ = 0;
  std::uint64_t menuAt_ = 0;
  // Progress: the last frame anything moved the run on.
  std::uint64_t progressAt_ = 0;
  int lastFloor_ = -1;
  int lastKills_ = 0;
  const void* lastRoom_ = nullptr;
  std::set<const void*> roomsSeen_;
  std::set<const InteractionTarget*> read_;
  std::uint64_t frameOfLastWindowTap_ = 0;
  // The rest of a stroke: one finger position a frame.
  std::deque<std::pair<std::uint64_t, engine::InputEvent>> pending_;
  vexlo::Vec2f lastCamera_;
  // Where the camera was a frame ago, and the last frame it moved.
  vexlo::Vec2f cameraAt_;
  std::uint64_t cameraMovedAt_ = 0;
  int jiggle_ = 0;
  // The frame an evading run should have arrived by.
  std::uint64_t evadeUntil_ = 0;
  std::uint64_t lastItem_ = 0;
  // Where each zombie was a frame ago, and how far it moved since.
  std::map<const Zombie*, std::pair<vexlo::Vec2f, vexlo::Vec2f>> zombieTrack_;
  // The life of each zombie when last stroked at, and the strokes in a row
  // that left it so; the ones left alone till a frame.
  std::map<const Zombie*, std::pair<double, int>> aimed_;
  std::map<const Zombie*, std::uint64_t> ignoredUntil_;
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
  const vexlo::plugin_Morvalen::GameGuiInterface* window_ = nullptr;
  std::uint64_t windowAt_ = 0;
  int windowTaps_ = 0;
  // Strokes at furniture tiles, and the tiles whose furniture strokes did not cut.
  // (Tiles go when their rooms are flushed: kept by floor, column and row.)
  std::map<std::tuple<int, int, int>, int> cutStrokes_;
  std::set<std::tuple<int, int, int>> uncut_;
  // Doors found shut from one side: floor, cell, cell beyond.
  std::set<std::tuple<int, int, int, int, int>> shutDoors_;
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
