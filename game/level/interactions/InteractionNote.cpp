/*
 * Shows the note's text at once when unlocked, and otherwise puts the advertisement gate of
 * InteractionTarget in front of it.
 */
#include "game/level/interactions/InteractionNote.h"

#include "game/core/services/GameAdsManager.h"
#include "game/level/LevelMessages.h"

void InteractionNote::onClick() {
  if (!enabled) return;
  if (unlocked) {
    showHint();
    return;
  }
  pushAdGated({"Let's have a look at this...", " ", "Nothing interesting here.", "GUI/info.png", 1.0f,
               &vexlo::GameAdsManager::showImageAd},
              [this] {
                showHint();
                // Reached only after an advertisement was shown; a refusal leaves the flag false,
                // so the next tap asks again.
                unlocked = true;
              });
}

void InteractionNote::showHint() {
  if (auto* messages = findMessageManager())
    messages->pushMessageWithIcon("Hidden message",
                                  "There was something handwritten on the " + surface + ":\n\n" + text,
                                  "GUI/info.png", 1.0f, nullptr);
}
