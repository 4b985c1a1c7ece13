#pragma once
// The numbers of one run: life, gold, the sword with its experience and the
// sword power that pays for slash drawing, with the power machine that says
// when a slash may be drawn. Owns the inventory. The player drives the power
// transitions; the HUD and the windows read the members and observe the events.
#include <memory>
#include <vector>

#include "game/inventory/PlayerInventory.h"
#include "game/actors/player/PlayerSword.h"
#include "game/core/Event.h"
#include "game/core/GameStateMachine.h"

namespace vexlo {
class GameState;
}
class Level;
class Zombie;
class PlayerPersistentData_Morvalen;

class PlayerData {
 public:
  PlayerData() = default;
  PlayerData(const PlayerData&) = delete;
  PlayerData& operator=(const PlayerData&) = delete;

  // Life, the saved gold, the Default Katana, the inventory and the power
  // machine in "powerIdleState".
  void init();
  // Pays for every zombie the level reports dead.
  void connectZombieDeath(Level* level);
  void update(float dt) { machine.update(dt); }
  // Life never goes below 0; onDeath fires whenever damage lands at 0.
  void damage(float amount);
  // Pays for one path point; false when the drawing has run out of power.
  bool powerConsume();
  float getAttackCooldownTime() const;
  // 100 when the sword is ready (a sword without power cooldown always is).
  float getCooldownPercentage() const;
  float getExpNorm() const;
  // The reward for one dead zombie: gold (kept in the stored data at once)
  // and sword experience up to its maximum.
  void reward(int goldValue, int expValue);

  std::unique_ptr<PlayerInventory> inventory;
  std::shared_ptr<void> itemUsedToken;
  Event<void()> onPowerCooldown;
  Event<void()> onPowerActivated;
  Event<void()> onPowerChanged;
  Event<void()> onSwordChanged;
  std::unique_ptr<PlayerSword> sword;
  std::vector<std::unique_ptr<PlayerSword>> swords;
  Event<void()> onGoldChanged;
  Event<void()> onLifeChanged;
  Event<void()> onDeath;
  int gold = 0;
  // The gold the rewards of this run paid, whatever was spent since.
  int goldEarned = 0;
  std::shared_ptr<void> zombieDeathToken;
  float life = 100.0f;
  float maxLife = 100.0f;
  vexlo::GameStateMachine machine;
  vexlo::GameState* powerIdleState = nullptr;
  vexlo::GameState* powerActiveState = nullptr;
  vexlo::GameState* powerCooldownState = nullptr;
  std::vector<std::shared_ptr<void>> powerStateTokens;
  int charges = 0;
  int chargesGained = 0;
  float rechargeProgress = 0.0f;
  float power = 100.0f;
  float powerPerCharge = 100.0f;
  float cooldownTimer = 0.0f;

 private:
  void createPowerStates();
  void heal(PlayerItem* item);
  static PlayerPersistentData_Morvalen* storedData();
};
