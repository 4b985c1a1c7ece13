#include "game/level/interactions/InteractionNote.h"

#include "game/core/GameEngine.h"
#include "game/core/services/GameAdsManager.h"
#include "game/level/LevelMessages.h"

void InteractionNote::onClick() {
  if (!enabled) return;
  if (unlocked) {
    showHint();
    return;
  }
  auto* messages = findMessageManager();
  if (!messages) return;
  messages->pushMessageWithIcon(" ", "Let's have a look at this...", "GUI/info.png", 1.0f, [this] {
    vexlo::GameAdsManager* ads = vexlo::GameEngine::instance()->getAdsManager();
    if (ads && ads->showImageAd()) {
      showHint();
      unlocked = true;
    } else if (auto* m = findMessageManager()) {
      m->pushMessageWithIcon(" ", "Nothing interesting here.", "GUI/info.png", 1.0f, nullptr);
    }
  });
}

void InteractionNote::showHint() {
  if (auto* messages = findMessageManager())
    messages->pushMessageWithIcon("Hidden message",
                                  "There was something handwritten on the " + surface + ":\n\n" + text,
                                  "GUI/info.png", 1.0f, nullptr);
}
