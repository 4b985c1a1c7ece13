/*
 * Gates the hidden broadcast behind a video advertisement and switches the set's picture on and
 * off around it. The first unlock starts the animation before the message; later taps show the
 * message alone.
 */
#include "game/level/interactions/InteractionTv.h"

#include "game/core/services/GameAdsManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"

void InteractionTv::onClick() {
  if (!enabled) return;
  if (unlocked) {
    showHint();
    return;
  }
  pushAdGated({"Let's see if this is working...", "Can't turn on the TV.", "", "GUI/Symbol/TV.png", 2.0f,
               &vexlo::GameAdsManager::showVideoAd},
              [this] {
                // The owner is looked up when the handler runs, as the live object may have gone
                // since the tap.
                if (owner && owner->sprite) owner->sprite->setAnimation("Object/TVTableOn_", true, 0.2f, {0, 0});
                showHint();
                unlocked = true;
              });
}

void InteractionTv::showHint() {
  auto* messages = findMessageManager();
  if (!messages) return;
  // Closing the message puts the dark picture back, which ends the looping animation started by
  // the unlock.
  messages->pushMessageWithIcon("Secret message!", "There was a message hidden in the broadcast:\n\n" + text,
                                "GUI/Symbol/TV.png", 2.0f, [this] {
                                  if (owner && owner->sprite)
                                    owner->sprite->setSprite("Object/TVTable.png", {0, 0});
                                });
}
