/*
 * Tells the end of the story on the first tap and asks about leaving on each tap that gets past
 * the guards. The visited flag separates the two: the music, the three messages and the disk count
 * belong to the first visit, while the exit question follows either way.
 */
#include "game/level/interactions/InteractionFinalDesktop.h"

#include "game/core/GameEngine.h"
#include "game/core/services/GameSoundManager.h"
#include "game/level/LevelMessages.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

void InteractionFinalDesktop::onClick() {
  if (!enabled) return;
  auto* messages = findMessageManager();
  if (!messages) return;
  if (!visited) {
    vexlo::GameEngine* engine = vexlo::GameEngine::instance();
    if (vexlo::GameSoundManager* sound = engine->getSoundManager())
      sound->fadeIn_BGM("bgm/menu", 0, 0, true, 0.5f);
    // Set before the disk is counted, so a player who stays and taps again does not get a second
    // one.
    visited = true;
    messages->pushMessageWithIcon("Doktor Death's\nComputer",
                                  "There is no mistake.\nThis is that man's computer.",
                                  "Object/DesktopSpecial.png", 1.5f, nullptr);
    messages->pushMessageWithIcon(
        "Doktor Death's\nComputer",
        "The computer data was wiped clean...\n\nThe only thing left is a floppy disk.",
        "Object/DesktopSpecial.png", 1.5f, nullptr);
    messages->pushMessageWithIcon(
        "Got Doktor Death's\nFloppy Disk!",
        "The disk contents are encrypted. There must be an important clue inside it.", "GUI/deathDisk.png",
        2.0f, nullptr);
    // Written to storage with the run's results.
    if (auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(engine->getPlayerData()))
      stored->deathDisks = PlayerPersistentData_Morvalen::addToCount(stored->deathDisks, 1);
  }
  messages->pushConfirmExitGuiLevelClear();
}
