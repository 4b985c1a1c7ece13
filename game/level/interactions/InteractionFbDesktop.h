#pragma once
// A school computer of the study room: offers to invite friends to the game.
#include <string>

#include "game/level/interactions/InteractionTarget.h"

class InteractionFbDesktop : public InteractionTarget {
 public:
  void onClick() override;

  // Handed to the social service with an app invitation; an empty link means
  // the game has no page to invite to, and the computer finds no Internet.
  static std::string appLink;
  static std::string previewImageUrl;
};
