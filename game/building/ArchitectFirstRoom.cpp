/*
 * Furnishes a room and teaches walking and slashing while she is in it. `generateProtoTypes`
 * places the furniture and subscribes to the room's enter and leave events, and
 * `generateProtoTypesAfterGraph` later puts roadblocks at the doors. Entering shows the tutorial
 * and hides the item buttons; an open message takes the tutorial down until it closes. Leaving
 * undoes both, and the first time also starts the floor's music and announces the goal. The
 * observer tokens and `tutorial` are shared state, and tokens are dropped before the things their
 * callbacks use.
 */
#include "game/building/ArchitectFirstRoom.h"

#include "game/actors/Player.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Room.h"
#include "game/building/TileCell.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameSoundManager.h"
#include "game/core/GameState.h"
#include "game/gui/BottomHud.h"
#include "game/gui/GameSceneContext.h"
#include "game/gui/GameTutorial.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/CuttableObjectPrototype_chair.h"

namespace {

constexpr int kTutorialOrder = 10;

// The run being played in the current scene, if it is one.
GameSceneContext* runningContext() {
  std::shared_ptr<vexlo::GameScene> scene = vexlo::GameEngine::instance()->getCurrentScene();
  return scene ? dynamic_cast<GameSceneContext*>(scene->getGameContext().get()) : nullptr;
}

// Sets the level to 1 or 0 instead of counting, so repeated calls don't add up and a single call
// with false shows the buttons again.
void setItemButtonsHidden(GameSceneContext* context, bool hidden) {
  vexlo::plugin_Morvalen::BottomHud* hud = context ? context->getBottomHud() : nullptr;
  if (!hud) return;
  hud->hideLevel = hidden ? 1 : 0;
  hud->updateButtons();
}

}  // namespace

ArchitectFirstRoom::ArchitectFirstRoom(Room* r) : Architect(r) {
  setPictures("Background/Wallpaper/Wallpaper1.png", "Background/Wallpaper/WallpaperCorner1.png",
              "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png",
              "Background/Floor/WoodFloor.png");
}

// Callbacks capture this object or a bare pointer to the tutorial box, so their tokens are dropped
// before the box is finished and detached from the scene.
ArchitectFirstRoom::~ArchitectFirstRoom() {
  messageEnterToken.reset();
  messageExitToken.reset();
  runLessonToken.reset();
  attackLessonToken.reset();
  if (tutorial) {
    tutorial->finish();
    if (auto parent = tutorial->getParent()) parent->removeChild(tutorial);
  }
}

// The signs point from the chair to its table: the one at 0, 1 gets sideways 1 and the one at 2, 1
// gets -1, both leading to 1, 1. A first draw of 0 leaves the chair out before any colour is
// drawn.
void ArchitectFirstRoom::addChair(int sideways, int depthwise, TileCell* cell, int x, int y) {
  if (draw(0, 3) == 0) return;
  const int colour = draw(0, 1) + 1;
  cell->addLevelObject(CuttableObjectPrototype_chair::create(colour, sideways, depthwise), x, y);
}

void ArchitectFirstRoom::addCuttableObject(CuttableObjectPrototype::Type type, TileCell* cell, int x, int y) {
  CuttableObjectPrototype* piece = placeCuttable(type, cell, x, y);
  if (type != CuttableObjectPrototype::ClassRoomTable) return;
  dressTable(piece, 7, cell, x, y);
  // Only a table in the middle row gets chairs, since the places below are fixed around 1, 1.
  // Tables put against the back wall at 1, 2 stop here.
  if (y != 1) return;
  if (cell->isPositionFree(0, 1)) addChair(1, 0, cell, 0, 1);
  if (cell->isPositionFree(2, 1)) addChair(-1, 0, cell, 2, 1);
  if (cell->isPositionFree(1, 0)) addChair(0, 1, cell, 1, 0);
  if (cell->isPositionFree(1, 2)) addChair(0, -1, cell, 1, 2);
}

void ArchitectFirstRoom::generateProtoTypes() {
  initBoundaryCells();
  std::vector<TileCell*> candidates = tableCandidates();
  for (int i = 0; i < 2 && !candidates.empty(); ++i) {
    // The remainder keeps the index inside a shrinking list: a draw of 9 with four candidates
    // picks index 1. The loop condition rules out a division by zero.
    const std::size_t k = static_cast<std::size_t>(draw(0, 9)) % candidates.size();
    addCuttableObject(CuttableObjectPrototype::ClassRoomTable, candidates[k], 1, 1);
    // Removed so that the second table cannot pick the same entry.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (const BoundaryCell& bc : boundaryCells) {
    if (!bc.isUnderBackWall()) continue;
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::PottedTree, bc.cell, 1, 2);
    // The space is tested again because the tree above may just have been placed at the same 1, 2.
    // The draw stands first in both conditions, so it is taken even where there is no room.
    if (draw(0, 9) <= 1 && free2(bc.cell, 1, 2, 1, 1))
      addCuttableObject(CuttableObjectPrototype::ClassRoomTable, bc.cell, 1, 2);
  }
  addExtinguisher();
  addNonSmoking();

  tutorialMusicStarted = false;
  enteredToken = room->onPlayerEnterRoom.registerObserver([this] { onEntered(); });
  leftToken = room->onPlayerLeaveRoom.registerObserver([this] { onLeft(); });
}

void ArchitectFirstRoom::generateProtoTypesAfterGraph() {
  for (const Door* door : room->doors) {
    // A door joins two cells; this picks the one on this room's side, and the next line skips the
    // door if neither qualifies.
    TileCell* cell = door->cellA && door->cellA->room == room ? door->cellA : door->cellB;
    if (!cell || cell->room != room) continue;
    for (const TileCell::Offset& d : cell->getDoorDirs()) {
      // Shifts an offset around the centre to a position in the cell: column 1, row 0 becomes 2,
      // 1. A cell with two doors comes up twice, and the free test then decides again for each
      // position.
      const int x = d.dcol + 1;
      const int y = d.drow + 1;
      if (cell->isPositionFree(x, y)) addCuttableObject(CuttableObjectPrototype::Roadblock, cell, x, y);
    }
  }
}

void ArchitectFirstRoom::showTutorial() {
  using vexlo::plugin_Morvalen::GameTutorial;
  // Clears an earlier box and its lesson observers first, so repeated calls never leave two
  // tutorials in the scene.
  hideTutorial();
  GameSceneContext* context = runningContext();
  std::shared_ptr<vexlo::GameScene> scene = context ? context->getGameScene() : nullptr;
  if (!scene) return;
  tutorial = GameTutorial::create();
  tutorial->boxPicture = "GUI/guiBox.png";
  tutorial->highlightPicture = "GUI/guiBoxHighlight.png";
  scene->addChild(tutorial, kTutorialOrder);
  tutorial->init();
  // After a walk she is shown the slash, after a slash the walk.
  GameTutorial* box = tutorial.get();
  if (Player* player = context->getPlayer()) {
    if (player->runningState)
      runLessonToken = player->runningState->onExit.registerObserver([box] { box->setAttackTutorial(); });
    if (player->attackState)
      attackLessonToken = player->attackState->onExit.registerObserver([box] { box->setMoveTutorial(); });
  }
}

// Does nothing more when no box is up, so a message opening and her leaving can both call it in
// either order.
void ArchitectFirstRoom::hideTutorial() {
  runLessonToken.reset();
  attackLessonToken.reset();
  if (!tutorial) return;
  tutorial->finish();
  if (auto parent = tutorial->getParent()) parent->removeChild(tutorial);
  tutorial.reset();
}

void ArchitectFirstRoom::onEntered() {
  showTutorial();
  GameSceneContext* context = runningContext();
  setItemButtonsHidden(context, true);
  if (context && context->getMessageState()) {
    messageEnterToken = context->getMessageState()->onEnter.registerObserver([this] { hideTutorial(); });
    messageExitToken = context->getMessageState()->onExit.registerObserver([this] { showTutorial(); });
  }
}

void ArchitectFirstRoom::onLeft() {
  // Dropped first, so that a message closing after she has left, such as the one pushed below,
  // cannot bring the tutorial back.
  messageEnterToken.reset();
  messageExitToken.reset();
  hideTutorial();
  GameSceneContext* context = runningContext();
  setItemButtonsHidden(context, false);
  // Later visits end here: the buttons are restored on each exit, but the music and the message
  // belong to the first one. The flag is set even when there is no sound manager.
  if (tutorialMusicStarted) return;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) {
    sound->fadeIn_BGM(room->floor->bgm, 0.0f, 0.5f, true, room->floor->bgmVolume);
  }
  tutorialMusicStarted = true;
  if (vexlo::plugin_Morvalen::GuiMessageManager* messages = context ? context->getMessageManager() : nullptr)
    messages->pushMessageWithIcon(" ", "That computer...\n\nIt should be on the top floor of this building",
                                  "Object/DesktopSpecial.png", 1.5f, nullptr);
}
