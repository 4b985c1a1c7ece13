/*
 * Shows a message about the computer and, when it is closed, either opens the app invitation or
 * pushes a second message saying there is no Internet. Nothing is used up, so a later tap runs the
 * same course again.
 */
#include "game/level/interactions/InteractionFbDesktop.h"

#include "game/core/GameEngine.h"
#include "game/core/services/GameSocialManager.h"
#include "game/level/LevelMessages.h"

std::string InteractionFbDesktop::appLink = MORVALEN_APP_INVITE_LINK;
std::string InteractionFbDesktop::previewImageUrl = MORVALEN_APP_INVITE_PICTURE;

void InteractionFbDesktop::onClick() {
  if (!enabled) return;
  auto* messages = findMessageManager();
  if (!messages) return;
  messages->pushMessageWithIcon(
      "School Computer",
      "This is not the computer I'm looking for...\nMaybe I still could use it for something.",
      "Object/Desktop.png", 1.5f, [messages] {
        // The link and the service are checked when the message closes, not at the tap. The
        // handler captures only the message manager, as both strings are static.
        vexlo::GameSocialManager* social = vexlo::GameEngine::instance()->getSocialManager();
        // Without a link of our own there is nothing to invite to.
        if (!appLink.empty() && social && social->canShowFacebookAppInvite()) {
          social->facebookAppInvite(appLink, previewImageUrl);
        } else {
          messages->pushMessageWithIcon("School Computer", "Snap! There is no Internet here.",
                                        "Object/Desktop.png", 1.5f, nullptr);
        }
      });
}
