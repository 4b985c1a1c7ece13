/*
 * Keeps one run's life, gold, sword experience and slash power, and raises an event after changing
 * them so that observers can follow. init() must come first, since the power observers and
 * powerConsume() use the sword without a null check. Entering the active state fills the power,
 * its updates add charges, and powerConsume() spends them point by point. The cooldown state then
 * counts down and returns to idle by itself, the one transition made here after set-up.
 */
#include "game/actors/player/PlayerData.h"

#include <algorithm>

#include "game/inventory/ItemRecovery.h"
#include "game/actors/zombies/Zombie.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/level/Level.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

using vexlo::GameState;

// Null when there is no engine or its data is of another type, so callers must check.
PlayerPersistentData_Morvalen* PlayerData::storedData() {
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  return engine ? dynamic_cast<PlayerPersistentData_Morvalen*>(engine->getPlayerData()) : nullptr;
}

void PlayerData::init() {
  life = 100.0f;
  maxLife = 100.0f;
  const PlayerPersistentData_Morvalen* stored = storedData();
  gold = stored ? stored->gold : 0;
  goldEarned = 0;

  sword = std::make_unique<PlayerSword>();

  inventory = std::make_unique<PlayerInventory>();
  inventory->init();
  itemUsedToken = inventory->onItemUsed.registerObserver([this](PlayerItem* item) { heal(item); });

  createPowerStates();

  cooldownTimer = 0.0f;
  charges = 0;
  powerPerCharge = 100.0f;
  power = 100.0f;
}

void PlayerData::heal(PlayerItem* item) {
  const auto* recovery = dynamic_cast<ItemRecovery*>(item);
  if (!recovery) return;
  // Healing stops at maxLife: 90 plus 25 gives 100. The event fires even if life was already full.
  life = std::min(life + static_cast<float>(recovery->amount), maxLife);
  onLifeChanged();
}

void PlayerData::createPowerStates() {
  powerIdleState = new GameState("powerIdleState");
  powerActiveState = new GameState("powerActiveState");
  powerCooldownState = new GameState("powerCooldownState");
  machine.addState(powerIdleState);
  machine.addState(powerActiveState);
  machine.addState(powerCooldownState);
  machine.changeState(powerIdleState);

  powerStateTokens.push_back(powerActiveState->onEnter.registerObserver([this] {
    power = powerPerCharge;
    charges = 1;
    // Counts charges granted since activation, not those left, so spending one does not allow an
    // extra recharge. With maxCharges 3, an activation recharges at most twice.
    chargesGained = 1;
    rechargeProgress = 0.0f;
  }));
  powerStateTokens.push_back(powerActiveState->onUpdate.registerObserver([this](float dt) {
    if (chargesGained >= sword->maxCharges) return;
    rechargeProgress += dt * sword->rechargeRate;
    if (rechargeProgress >= 1.0f) {
      // Progress past 1 is dropped, and one update grants at most one charge, however long dt is.
      rechargeProgress = 0.0f;
      ++charges;
      ++chargesGained;
      onPowerChanged();
    }
  }));
  powerStateTokens.push_back(powerCooldownState->onEnter.registerObserver([this] {
    cooldownTimer = sword->powerCooldown;
    charges = 1;
    onPowerChanged();
  }));
  powerStateTokens.push_back(powerCooldownState->onUpdate.registerObserver([this](float dt) {
    cooldownTimer -= dt;
    if (cooldownTimer <= 0.0f) {
      cooldownTimer = 0.0f;
      machine.changeState(powerIdleState);
    }
  }));
}

void PlayerData::connectZombieDeath(Level* level) {
  if (!level) return;
  zombieDeathToken = level->onZombieDeath.registerObserver([this](Zombie* zombie) {
    if (zombie) reward(zombie->goldValue, zombie->expValue);
  });
}

void PlayerData::reward(int goldValue, int expValue) {
  gold = PlayerPersistentData_Morvalen::addToCount(gold, goldValue);
  goldEarned = PlayerPersistentData_Morvalen::addToCount(goldEarned, goldValue);
  // The stored count is overwritten with this one, not added to.
  if (PlayerPersistentData_Morvalen* stored = storedData()) stored->gold = gold;
  onGoldChanged();
  if (sword) {
    sword->exp = std::min(sword->exp + expValue, sword->maxExp);
    onSwordChanged();
  }
}

void PlayerData::damage(float amount) {
  const float left = life - amount;
  // Clamping to exactly 0 is what makes the equality test below reliable.
  life = left > 0.0f ? left : 0.0f;
  onLifeChanged();
  if (life == 0.0f) onDeath();
}

bool PlayerData::powerConsume() {
  power -= sword->powerPerPoint;
  // With power 100 and a cost of 30, three points leave 10 and the fourth uses up the charge. If
  // another charge remains, power refills to powerPerCharge and the overshoot of 20 is forgiven.
  if (power > 0.0f) return true;
  --charges;
  onPowerChanged();
  if (charges < 1) {
    power = 0.0f;
    return false;
  }
  power = powerPerCharge;
  return true;
}

float PlayerData::getAttackCooldownTime() const {
  return sword ? sword->attackCooldown : 0.5f;
}

float PlayerData::getCooldownPercentage() const {
  // The katana has no power cooldown: 0 / 0 would be no number at all.
  if (!sword || sword->powerCooldown <= 0.0f) return 100.0f;
  // With 1 left of a cooldown of 4, this gives 75.
  return (1.0f - cooldownTimer / sword->powerCooldown) * 100.0f;
}

float PlayerData::getExpNorm() const {
  if (!sword || sword->maxExp <= 0) return 0.0f;
  return static_cast<float>(sword->exp) / static_cast<float>(sword->maxExp);
}
