/*
 * Ties a target to its live object: it tests where the player stands, builds the balloon on the
 * owner's sprite and routes balloon taps to the virtual onClick. initBalloon must run before show
 * or hide have an effect. The enabled flag gates the balloon methods, so a used-up target stays
 * without one when its object is created again. Subclasses reach the message queue through
 * findMessageManager and pushAdGated.
 */
#include "game/level/interactions/InteractionTarget.h"

#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameAdsManager.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelMessages.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/level/Tile.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"

using vexlo::plugin_Morvalen::InteractionBalloon;

InteractionTarget::~InteractionTarget() = default;

void InteractionTarget::onClick() {}

bool InteractionTarget::isInteractionValid(vexlo::Vec2f p) const {
  if (!owner || !owner->sprite) return false;
  vexlo::Vec2f r = p - owner->sprite->getPosition();
  if (!rect.containsPoint(r)) return false;
  // Points from the player to the offset point. With the owner at (100, 50), offset (0, 10) and p
  // (100, 40), r is (0, -10) and d is (0, 20), so code 0 accepts. One matching code is enough; a
  // zero difference matches none, and an empty list refuses everyone.
  vexlo::Vec2f d = offset - r;
  for (int code : directions) {
    if ((code == 0 && d.y > 0) || (code == 1 && d.y < 0) || (code == 2 && d.x > 0) || (code == 3 && d.x < 0))
      return true;
  }
  return false;
}

void InteractionTarget::initBalloon() {
  if (!enabled || !owner || !owner->sprite) return;
  blocked = true;
  // A target can come here again with a new owner, so the earlier balloon is detached first.
  if (balloon && balloon->getParent()) balloon->getParent()->removeChild(balloon);
  balloon = InteractionBalloon::create();
  balloon->boxPicture = "GUI/Balloon/balloon.png";
  balloon->highlightPicture = "GUI/Balloon/balloonHighlight.png";
  balloon->iconName = "GUI/Balloon/ellipsis.png";
  balloon->blockedIconName = "GUI/Balloon/x.png";
  balloon->setPosition(balloonOffset);
  owner->sprite->addChild(balloon, 0);
  balloon->init();
  clickToken = balloon->onClicked.registerObserver([this] { onClick(); });
  balloonShown = false;
  // Drops the subscription to the earlier room even if no room is found below.
  clearedToken.reset();
  if (Tile* tile = owner->level ? owner->level->getNearestTile(owner->sprite->getPosition()) : nullptr;
      tile && tile->room) {
    clearedToken = tile->room->onCleared.registerObserver([this] {
      // Showing again recomputes blocked, which swaps the x for the usable balloon.
      if (balloonShown) show();
    });
  }
}

// Call this while enabled is still true; afterwards it returns early and the balloon stays up.
void InteractionTarget::removeBalloon() {
  if (!enabled) return;
  if (balloon && owner && owner->sprite) owner->sprite->removeChild(balloon);
  clickToken.reset();
  clearedToken.reset();
  balloon.reset();
  balloonShown = false;
}

void InteractionTarget::show() {
  if (!enabled || !balloon) return;
  updateBlockedStatus();
  balloonShown = true;
  if (blocked)
    balloon->showBlocked();
  else
    balloon->show();
}

void InteractionTarget::hide() {
  if (!enabled || !balloon) return;
  balloonShown = false;
  balloon->hide();
}

// Without an owner, level or sprite the previous value of blocked is kept.
void InteractionTarget::updateBlockedStatus() {
  if (!owner || !owner->level || !owner->sprite) return;
  Tile* tile = owner->level->getNearestTile(owner->sprite->getPosition());
  blocked = owner->level->areZombiesInRoom(tile ? tile->room : nullptr);
}

LevelMessages* InteractionTarget::findMessageManager() const {
  Level* level = owner ? owner->level : nullptr;
  return level && level->context ? level->context->levelMessages() : nullptr;
}

void InteractionTarget::pushAdGated(const AdGate& gate, std::function<void()> unlock) {
  LevelMessages* messages = findMessageManager();
  if (!messages) return;
  // The manager that runs the closing handler is the one it was pushed to.
  messages->pushMessageWithIcon(" ", gate.question, gate.icon, gate.iconScale,
                                [messages, gate, onUnlocked = std::move(unlock)] {
                                  vexlo::GameAdsManager* ads = vexlo::GameEngine::instance()->getAdsManager();
                                  if (ads && gate.showAd && (ads->*gate.showAd)())
                                    onUnlocked();
                                  else
                                    messages->pushMessageWithIcon(gate.refusalTitle, gate.refusalText, gate.icon,
                                                                  gate.iconScale, nullptr);
                                });
}
