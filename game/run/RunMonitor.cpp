/*
 * Turns the live objects of a run into a status and a digest by sampling them once a frame. The
 * engine's per-frame event leads to observe, which attaches to a game scene once its player data
 * and level exist, then copies its values or compares them with those noted before. The run is
 * held through a weak pointer, so watching does not keep it alive, and the pointer's expiry is
 * what marks the run as ended. The digest comes last, since it covers the outcome settled in the
 * same pass.
 */
#include "game/run/RunMonitor.h"

#include <cstdio>
#include <cstring>

#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/run/GameSceneContext.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace autoplay {

namespace {

// FNV-1a, 64 bits: small, stable across builds and machines.
class Hash {
 public:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 1099511628211ull;
    }
  }
  // Integers are widened so that each feeds eight bytes. Callers cast explicitly because a plain
  // int converts equally well to both overloads, which would make the call ambiguous.
  void add(std::int64_t v) { bytes(&v, sizeof v); }
  // Hashes the exact bit pattern, so even a last-bit difference in a position changes the digest,
  // and 0.0 and -0.0 count as different.
  void add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 1469598103934665603ull;
};

// Null when the engine holds no player data or data of another type; callers must check.
PlayerPersistentData_Morvalen* storedData() {
  return dynamic_cast<PlayerPersistentData_Morvalen*>(vexlo::GameEngine::instance()->getPlayerData());
}

}  // namespace

const char* outcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Target:
      return "target";
    case RunOutcome::Died:
      return "died";
    case RunOutcome::Running:
      break;
  }
  return "running";
}

RunMonitor::RunMonitor() {
  frameToken_ = vexlo::GameEngine::instance()->onUpdate.registerObserver([this](float) { update(); });
}

RunMonitor::~RunMonitor() = default;

// The pointer is borrowed from the scene, and null when no scene runs or its context is of another
// type.
GameSceneContext* RunMonitor::runningGame() {
  std::shared_ptr<vexlo::GameScene> scene = vexlo::GameEngine::instance()->getCurrentScene();
  return scene ? dynamic_cast<GameSceneContext*>(scene->getGameContext().get()) : nullptr;
}

void RunMonitor::attach(const std::shared_ptr<vexlo::GameContext>& context, GameSceneContext& game) {
  watched_ = context;
  status_ = RunStatus{};
  status_.started = true;
  status_.seed = static_cast<std::uint32_t>(game.getSeed());
  status_.floorCount = game.getFloorCount();
  // The gold she brings in is the baseline, so stored gold is not counted as earned.
  lastGold_ = game.getPlayerData() ? game.getPlayerData()->gold : 0;
  PlayerPersistentData_Morvalen* stored = storedData();
  deathDisksAtStart_ = stored ? stored->deathDisks : 0;
  itemToken_.reset();
  if (PlayerData* data = game.getPlayerData(); data && data->inventory)
    itemToken_ = data->inventory->onItemUsed.registerObserver([this](PlayerItem*) { ++status_.itemsUsed; });
}

void RunMonitor::update() {
  observe(true);
}

void RunMonitor::refresh() {
  observe(false);
}

void RunMonitor::observe(bool newFrame) {
  // Locked for the length of this call, so the run cannot be destroyed while it is being read.
  std::shared_ptr<vexlo::GameContext> watched = watched_.lock();
  if (!watched && status_.started) {
    status_.ended = true;
    itemToken_.reset();
    return;
  }
  if (!watched) {
    std::shared_ptr<vexlo::GameScene> scene = vexlo::GameEngine::instance()->getCurrentScene();
    std::shared_ptr<vexlo::GameContext> context = scene ? scene->getGameContext() : nullptr;
    auto* game = dynamic_cast<GameSceneContext*>(context.get());
    // The run's data exists once its scene has been entered.
    if (!game || !game->getPlayerData() || !game->getLevel()) return;
    attach(context, *game);
    watched = context;
  }
  // A static cast is enough: watched_ is set only by attach, after the dynamic cast succeeded.
  auto& game = static_cast<GameSceneContext&>(*watched);
  Level* level = game.getLevel();
  PlayerData* data = game.getPlayerData();
  if (!level || !data) return;  // left this frame; the status keeps its last values
  if (newFrame) ++status_.frames;
  status_.kills = level->killCount;
  // Only the net change between two samples counts: 120, 150, 100 gives 30 earned and 50 spent,
  // but gaining 10 and paying 30 within one frame shows as 20 spent.
  if (data->gold > lastGold_) status_.goldEarned += data->gold - lastGold_;
  if (data->gold < lastGold_) status_.goldSpent += lastGold_ - data->gold;
  lastGold_ = data->gold;
  status_.gold = data->gold;
  status_.life = data->life;
  if (Player* player = game.getPlayer();
      player && player->currentTile && player->currentTile->room && player->currentTile->room->floor) {
    status_.floor = player->currentTile->room->floor->index;
    if (status_.floor > status_.floorReached) status_.floorReached = status_.floor;
  }
  // The outcome is settled once and then kept. The disk is tested first, so a run that gains it
  // and loses its last life in the same frame ends as Target.
  if (status_.outcome == RunOutcome::Running) {
    // The target computer hands her Doktor Death's disk: the one thing that raises the count.
    PlayerPersistentData_Morvalen* stored = storedData();
    if (stored && stored->deathDisks > deathDisksAtStart_)
      status_.outcome = RunOutcome::Target;
    else if (data->life <= 0.0f)
      status_.outcome = RunOutcome::Died;
  }
  digest_ = computeDigest(game);
}

// The order of the add calls is part of the result: moving, adding or dropping one changes the
// digests, and earlier ones no longer compare.
std::uint64_t RunMonitor::computeDigest(GameSceneContext& game) const {
  Hash h;
  h.add(static_cast<std::int64_t>(status_.outcome));
  Level* level = game.getLevel();
  Player* player = game.getPlayer();
  PlayerData* data = game.getPlayerData();
  if (player) {
    const vexlo::Vec2f at = player->getPosition();
    h.add(at.x);
    h.add(at.y);
    const Room* room = player->currentTile ? player->currentTile->room : nullptr;
    h.add(static_cast<std::int64_t>(room && room->floor ? room->floor->index : -1));
    // The room's first cell stands for the room, with -1 for a missing floor or cell.
    const TileCell* cell = room && !room->cells.empty() ? room->cells.front() : nullptr;
    h.add(static_cast<std::int64_t>(cell ? cell->col : -1));
    h.add(static_cast<std::int64_t>(cell ? cell->row : -1));
  }
  if (data) {
    h.add(data->life);
    h.add(data->power);
    h.add(static_cast<std::int64_t>(data->gold));
    h.add(static_cast<std::int64_t>(data->charges));
    if (data->inventory) {
      for (const auto& item : data->inventory->bag) h.add(static_cast<std::int64_t>(item->type));
      // Marks where the bag ends: types 3 and 5 in the bag hash as 3, 5, -1, but 3 in the bag and
      // 5 in the locker as 3, -1, 5.
      h.add(static_cast<std::int64_t>(-1));
      for (const auto& item : data->inventory->locker) h.add(static_cast<std::int64_t>(item->type));
    }
  }
  if (level) {
    h.add(static_cast<std::int64_t>(level->killCount));
    for (const Zombie* zombie : level->zombies) {
      if (zombie->isDead()) continue;
      const vexlo::Vec2f at = zombie->getPosition();
      h.add(at.x);
      h.add(at.y);
      h.add(static_cast<float>(zombie->life));
    }
  }
  return h.value();
}

std::string RunMonitor::digest() const {
  char text[24];
  // Zero-padded, so the sixteen digits and the terminator fit the buffer; before a run is attached
  // the text is sixteen zeros.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest_));
  return text;
}

}  // namespace autoplay
