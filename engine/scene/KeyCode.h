#pragma once
// The engine's key codes. Escape and the phone's back key are the same key.
namespace engine {

enum KeyCode : int {
  kKeyUnknown = 0,
  kKeyBack = 6,
  kKeyEscape = kKeyBack,
  kKeyEnter = 10,
  kKeySpace = 11,
  kKeyTab = 12,
  kKeyBackspace = 13,
  kKeyLeft = 20,
  kKeyRight = 21,
  kKeyUp = 22,
  kKeyDown = 23,
  kKey0 = 30,   // kKey0 + n for digit n
  kKeyA = 40,   // kKeyA + n for the n-th letter
  kKeyF1 = 70,  // kKeyF1 + n - 1 for Fn
  // A gamepad's buttons (its B is the back key, its d-pad the arrow keys).
  kKeyPadA = 100,
  kKeyPadX = 101,
  kKeyPadY = 102,
  kKeyPadStart = 103,
  kKeyPadLeftShoulder = 104,
  kKeyPadRightShoulder = 105,
  kKeyPadBack = 106,  // the pad's Back / Select button
};

}  // namespace engine
