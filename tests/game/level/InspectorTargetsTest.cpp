// The building inspector's list of notes, TVs, vending machines, lockers and
// computers against what a run with the same seed puts in its rooms: every
// floor of a few buildings is loaded room by room into a live level, and each
// interaction target found on its tiles must be listed at the same spot with
// the same text, stand on its tile, and be usable from somewhere in the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/WallObject.h"
#include "game/level/interactions/InteractionFbDesktop.h"
#include "game/level/interactions/InteractionFinalDesktop.h"
#include "game/level/interactions/InteractionGetItem.h"
#include "game/level/interactions/InteractionLocker.h"
#include "game/level/interactions/InteractionNote.h"
#include "game/level/interactions/InteractionSodaMachine.h"
#include "game/level/interactions/InteractionTv.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"
#include "tools/building/InspectedBuilding.h"
#include "tools/building/PlacedTargets.h"

namespace {

using Spot = std::tuple<int, int, int, int, std::string, std::string>;  // col, row, x, y, kind, text

std::string kindOf(const InteractionTarget* t, std::string* text) {
  if (auto* note = dynamic_cast<const InteractionNote*>(t)) return *text = note->text, "note";
  if (auto* tv = dynamic_cast<const InteractionTv*>(t)) return *text = tv->text, "tv";
  if (dynamic_cast<const InteractionSodaMachine*>(t)) return "vending machine";
  if (dynamic_cast<const InteractionLocker*>(t)) return "locker";
  if (dynamic_cast<const InteractionGetItem*>(t)) return "item locker";
  if (dynamic_cast<const InteractionFbDesktop*>(t)) return "computer";
  if (dynamic_cast<const InteractionFinalDesktop*>(t)) return "target computer";
  return "unknown";
}

std::string describe(const Spot& s) {
  std::ostringstream out;
  out << std::get<4>(s) << " at (" << std::get<0>(s) << "," << std::get<1>(s) << ") " << std::get<2>(s) << ","
      << std::get<3>(s) << " '" << std::get<5>(s) << "'";
  return out.str();
}

// Whether a player standing somewhere on the target's room can use it.
bool usableFromTheRoom(const Level& level, const InteractionTarget* target, const Room* room) {
  const vexlo::Vec2f at = target->owner->sprite->getPosition();
  for (float dy = -60; dy <= 60; dy += 2)
    for (float dx = -45; dx <= 45; dx += 2) {
      const vexlo::Vec2f p(at.x + dx, at.y + dy);
      const Tile* tile = level.getTileAt(p);
      if (tile && tile->room == room && level.isPositionValid(p) && level.getInteractionTarget(p) == target)
        return true;
    }
  return false;
}

struct Case {
  int seed, floors;
};

class InspectorTargets : public ::testing::TestWithParam<Case> {};

TEST_P(InspectorTargets, ListsWhatTheLiveLevelOffers) {
  const Case c = GetParam();
  // What the inspector prints for the seed (`morvalen-building --seed S`).
  const std::unique_ptr<Building> inspected = generateInspectedBuilding(c.seed, c.floors, std::nullopt);
  // What a run of the seed plays (GameSceneContext starts its run this way).
  vexlo::GameEngine::instance()->beginRun(static_cast<std::uint32_t>(c.seed));
  Level level;
  level.init(nullptr, c.seed, c.floors);
  ASSERT_EQ(level.building->floors.size(), inspected->floors.size());

  int notes = 0;
  for (std::size_t f = 0; f < level.building->floors.size(); ++f) {
    SCOPED_TRACE("floor " + std::to_string(f));
    BuildingFloor* floor = level.building->floors[f].get();
    for (const auto& room : floor->rooms) level.instantShowRoom(room.get());

    std::vector<Spot> live;
    for (const auto& [key, tile] : level.tiles) {
      if (!tile->room || tile->room->floor != floor) continue;
      const LevelObject* standing = tile->blocking;
      const LevelObject* hanging = tile->wallObject;
      for (const LevelObject* object : {standing, hanging}) {
        if (!object || !object->prototype || !object->prototype->interactionTarget) continue;
        const InteractionTarget* target = object->prototype->interactionTarget.get();
        std::string text;
        const std::string kind = kindOf(target, &text);
        const Spot spot{tile->col / 3, tile->row / 3, tile->col % 3, tile->row % 3, kind, text};
        live.push_back(spot);
        EXPECT_EQ(target->owner, object) << describe(spot);
        EXPECT_TRUE(object->sprite->isVisible()) << describe(spot) << " is hidden";
        EXPECT_TRUE(usableFromTheRoom(level, target, tile->room)) << describe(spot) << " cannot be used";
        notes += kind == "note";
      }
    }
    std::vector<Spot> listed;
    for (const PlacedTarget& t : placedTargets(*inspected->floors[f]))
      listed.emplace_back(t.col, t.row, t.x, t.y, t.kind, t.text);
    std::sort(live.begin(), live.end());
    std::sort(listed.begin(), listed.end());
    std::vector<Spot> onlyListed, onlyLive;
    std::set_difference(listed.begin(), listed.end(), live.begin(), live.end(), std::back_inserter(onlyListed));
    std::set_difference(live.begin(), live.end(), listed.begin(), listed.end(), std::back_inserter(onlyLive));
    for (const Spot& s : onlyListed) ADD_FAILURE() << "listed but not in the room: " << describe(s);
    for (const Spot& s : onlyLive) ADD_FAILURE() << "in the room but not listed: " << describe(s);
    level.flushAllRoomsInFloor(floor);
    level.flushRecycleBin();
  }
  EXPECT_GT(notes, 0) << "a building with no note shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Seeds, InspectorTargets,
                         ::testing::Values(Case{1234567, 7}, Case{424242, 6}, Case{20270104, 9}, Case{171, 8}),
                         [](const auto& testInfo) { return "seed_" + std::to_string(testInfo.param.seed); });

}  // namespace
