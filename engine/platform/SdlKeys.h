#pragma once
// SDL key symbols as the engine's key codes (KeyCode.h); 0 for keys the
// engine has no code for. Escape and the Android back key are both 6.
#include <SDL_keycode.h>

namespace engine {

int keyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
