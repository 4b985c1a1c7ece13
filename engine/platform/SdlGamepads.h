#pragma once
// Gamepads through SDL's game-controller interface, as engine input: the
// buttons as key codes (KeyCode.h: A, X, Y, Start, the shoulders; B is the
// back key and the d-pad the arrow keys) and the left stick as stick events.
// Pads may come and go at any time; a pad unplugged with its stick pushed or
// a button held releases them.
#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/platform/InputScript.h"

namespace engine {

class SdlGamepads {
 public:
  using Emit = std::function<void(const InputEvent&)>;

  ~SdlGamepads();
  // Starts SDL's game-controller subsystem and opens the pads already there.
  void open();
  void close();
  // True when the event was a pad's; what it means goes to `emit`.
  bool handle(const SDL_Event& event, const Emit& emit);

  // The engine code of a pad button, or 0 for one the game does not use.
  static int keyCode(SDL_GameControllerButton button);
  // An axis value (-32768 .. 32767) to the stick's -1 .. 1: a dead zone
  // around the rest position, then steps of 1/16 so that a trembling thumb
  // does not flood the input (and a recording) with moves.
  static float axis(Sint16 raw);

  std::size_t count() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::vector<int> held;  // engine codes of the buttons down
  };
  void add(int deviceIndex);
  void remove(SDL_JoystickID id, const Emit& emit);
  void sendStick(const Emit& emit);

  std::map<SDL_JoystickID, Pad> pads_;
  bool started_ = false;
  Vec2 stick_;           // the last stick sent
  Vec2 rawStick_;        // the pad's, before steps
  SDL_JoystickID stickOwner_ = -1;  // the pad that moved the stick last
};

}  // namespace engine
