#pragma once
// A sword: how much experience it has, how its power pays for slash drawing
// and how long the girl rests after a slash. Every sword in the game is the
// Default Katana.
#include <string>

class PlayerSword {
 public:
  int exp = 0;
  int maxExp = 100;
  int maxCharges = 1;
  float rechargeRate = 0.0f;    // charges per second while drawing
  float powerCooldown = 0.0f;   // seconds
  float powerPerPoint = 4.0f;   // power spent per path point
  float attackCooldown = 0.5f;  // seconds of the player's cooldown state
  std::string name = "Default Katana";
};
