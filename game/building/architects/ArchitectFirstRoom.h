#pragma once
// The first room: where the player starts, on the ground floor.
// Generation's half (furnishing, the roadblocks in its doorways) is defined
// in ArchitectFirstRoom.cpp; what happens while she is in it (the tutorial)
// runs in the live game and is defined with the level, in
// game/run/ArchitectFirstRoomRuntime.cpp.
#include <memory>

#include "game/building/architects/Architect.h"

class GameSceneContext;

namespace vexlo::plugin_Morvalen {
class GameTutorial;
}

class ArchitectFirstRoom : public Architect {
 public:
  explicit ArchitectFirstRoom(Room* room);
  ~ArchitectFirstRoom() override;

  // Two dressed tables, back-wall furniture, wall decorations; then watches
  // the player come and go.
  void generateProtoTypes() override;
  // A roadblock in every free doorway: the player cuts her way out.
  void generateProtoTypesAfterGraph() override;

  // A ClassRoomTable gets papers, maybe a red book and, at y = 1, chairs.
  void addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y);
  // Sometimes no chair; green or blue.
  void addChair(int sideways, int depthwise, TileCell* cell, int x, int y);

  // Run time (the level's).
  // Watches her coming and going in the run; the run calls it when the room
  // first loads, and again does nothing.
  void watchPlayer(GameSceneContext& run);
  // She came in (or the run started here): the tutorial box, the item
  // buttons hidden, and the box taken down while a window is open.
  void onEntered();
  // She walked out: no box, the item buttons back; the first time, the
  // floor's music and the word about the computer on the top floor.
  void onLeft();

  // A fresh tutorial in the current scene, its lessons switched by what she
  // has just done.
  void showTutorial();
  void hideTutorial();

  // The run she plays, from watchPlayer on.
  GameSceneContext* run = nullptr;
  bool tutorialMusicStarted = false;
  // Whether a run before this one taught the tutorial already (stored).
  bool tutorialChecked = false;
  bool tutorialShownBefore = false;
  std::shared_ptr<void> enteredToken;
  std::shared_ptr<void> leftToken;
  std::shared_ptr<void> runLessonToken;
  std::shared_ptr<void> attackLessonToken;
  std::shared_ptr<void> messageEnterToken;
  std::shared_ptr<void> messageExitToken;
  // Her death ends the lessons: the game-over sequence has the screen; so
  // does the end of a won run.
  std::shared_ptr<void> deathToken;
  std::shared_ptr<void> runOverToken;
  std::shared_ptr<vexlo::plugin_Morvalen::GameTutorial> tutorial;
  // Last, so it goes first: takes the tutorial down with the architect.
  std::shared_ptr<void> teardownToken;
};
