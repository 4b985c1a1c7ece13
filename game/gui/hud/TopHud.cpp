/*
 * Builds the corner HUD under one root node and keeps it current. init must run before the connect
 * methods: they hand the player data only to bars that already exist, and nothing hands it over
 * later. After that, floor and player-state events change the label and the face as they happen,
 * while update passes the recharge value to the face on every frame. The observers capture this
 * object, and their tokens are kept in its fields.
 */
#include "game/gui/hud/TopHud.h"

#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/gui/hud/GameTopHudFace.h"
#include "game/gui/hud/TopHudLifeBar.h"
#include "game/gui/hud/TopHudPowerBar.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameTextLabel.h"

namespace vexlo::plugin_Morvalen {

TopHud::TopHud() = default;

TopHud::~TopHud() {
  // The bars take their pieces off the root first.
  lifeBar.reset();
  powerBar.reset();
  if (root)
    if (auto parent = root->getParent()) parent->removeChild(root);
}

void TopHud::init(int order) {
  faceOrder = 50;
  powerBarOrder = 150;
  lifeBarOrder = 150;
  labelOrder = 150;

  // Without a current scene the height counts as 0 and the root stays unattached, but all parts
  // are still built, so later calls find them.
  std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene();
  const float stageHeight = scene ? scene->getStageSize().height : 0.0f;
  root = GameObject::create();
  root->setName("TopHud");
  // Its origin a little outside the top-left corner.
  root->setPosition(-5.0f, stageHeight + 10.0f);
  if (scene) scene->addChild(root, order);

  face = GameTopHudFace::create();
  root->addChild(face, faceOrder);
  face->setPosition(15.0f, -20.0f);
  face->init();

  powerBar = std::make_unique<TopHudPowerBar>();
  powerBar->init(this, powerBarOrder);
  lifeBar = std::make_unique<TopHudLifeBar>();
  lifeBar->init(this, lifeBarOrder);

  floorLabel = GameTextLabel::create();
  root->addChild(floorLabel, labelOrder);
  floorLabel->setColor(255, 255, 255, 255);
  floorLabel->setFontSize(10);
  floorLabel->setString("");
  floorText.clear();
  floorLabel->setPosition(170.0f, -51.0f);
}

void TopHud::connectFloorChange(Event<void(int)>& onFloorChange) {
  floorToken = onFloorChange.registerObserver([this](int floor) { showFloor(floor); });
}

std::string TopHud::floorName(int floor) {
  if (floor == 0) return "Lobby";
  // 11th to 13th never occur (a building has at most 9 floors) but read right.
  const int lastTwo = floor % 100;
  const char* suffix = "th";
  // 21 passes the test and ends in 1, giving "21st floor"; 112 has 12 as its last two digits and
  // keeps "th".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (floor % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(floor) + suffix + " floor";
}

void TopHud::showFloor(int floor) {
  floorText = floorName(floor);
  if (floorLabel) floorLabel->setString(floorText);
}

void TopHud::connectPlayerData(PlayerData* data) {
  playerData = data;
  if (powerBar) powerBar->connectPlayerData(data);
  if (lifeBar) lifeBar->connectPlayerData(data);
}

void TopHud::connectPlayer(Player* player) {
  // Dropping the old tokens first keeps a second call from adding to the previous player's
  // subscriptions; a null player therefore just disconnects.
  playerStateTokens.clear();
  if (!player) return;
  auto on = [this](GameState* state, void (GameTopHudFace::*show)(), bool onlyWhenSwordReady) {
    if (!state) return;
    // The observer copies show and the flag because it outlives this call. It reads playerData
    // when the state is entered, so the data may be connected after the player.
    playerStateTokens.push_back(state->onEnter.registerObserver([this, show, onlyWhenSwordReady] {
      if (!face) return;
      // Standing still or running while the sword is not in its idle power state must not replace
      // the attack or cooldown face with the idle one.
      if (onlyWhenSwordReady &&
          !(playerData && playerData->machine.getCurrentState() == playerData->powerIdleState))
        return;
      (face.get()->*show)();
    }));
  };
  on(player->idleState, &GameTopHudFace::setIdle, true);
  on(player->runningState, &GameTopHudFace::setIdle, true);
  on(player->drawState, &GameTopHudFace::setAlert, false);
  on(player->attackState, &GameTopHudFace::setAttack, false);
  on(player->cooldownState, &GameTopHudFace::setCooldown, false);
  on(player->hitState, &GameTopHudFace::setHit, false);
  on(player->deadState, &GameTopHudFace::setDeath, false);
}

void TopHud::update(float dt) {
  if (powerBar) powerBar->update(dt);
  if (lifeBar) lifeBar->update(dt);
  if (!face || !playerData) return;
  // While the power is active the percentage is forced to 0, which hides the ring whatever the
  // cooldown value says.
  if (playerData->powerActiveState && playerData->machine.getCurrentState() == playerData->powerActiveState)
    face->setCooldownAmmount(0.0f);
  else
    face->setCooldownAmmount(playerData->getCooldownPercentage());
}

}  // namespace vexlo::plugin_Morvalen
