#pragma once
// A small level of two rooms side by side (columns 0..3 and 4..5, rows 0..2),
// a window queue standing in for the game scene's, and a Java side whose
// answers the tests choose.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/player/PlayerData.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameStateMachine.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/windows/GameGuiMessage.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/WallObject.h"
#include "tests/game/persistence/ScratchStore.h"

struct FakeActivity {
  std::map<std::string, bool> answers;
  std::vector<std::string> calls;
};

// The level's context as a run's: its messages are the fixture's queue.
class QueueContext : public LevelContext {
 public:
  explicit QueueContext(LevelMessages* m) : messages(m) {}
  void init() override {}
  void update(float) override {}
  vexlo::Vec2f getPlayerPos() override { return {}; }
  Tile* getPlayerTile() override { return nullptr; }
  LevelMessages* levelMessages() override { return messages; }
  LevelMessages* messages;
};

class InteractionFixture : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override;
  void TearDown() override;

  // As a room makes the object: at the ground position of its tile.
  BlockingObject* makeBlocking(BlockingObjectPrototype* prototype, int col, int row);
  WallObject* makeWall(WallObjectPrototype* prototype, int col, int row);
  // The front window's title and text ("<dialog> title" for a confirmation).
  std::string frontTitle();
  std::string frontText();
  // Closes the front plain message, running what it runs on closing.
  void closeFront();
  // Titles of the queue, front first, closing each message (and dropping a
  // confirmation at the front).
  std::vector<std::string> drainTitles();

  vexlo::GameStateMachine machine;
  PlayerData player;
  vexlo::plugin_Morvalen::GuiMessageManager manager;
  std::shared_ptr<FakeActivity> activity = std::make_shared<FakeActivity>();
  QueueContext context{&manager};
  Level level;
  Room roomA;
  Room roomB;
};
