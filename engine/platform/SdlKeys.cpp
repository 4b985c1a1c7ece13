/*
 * Turns an SDL key symbol into the engine's key code: digits, letters and F1 to F12 by offset, the
 * remaining keys through a switch.
 */
#include "engine/platform/SdlKeys.h"

#include "engine/scene/KeyCode.h"

namespace engine {

int keyCodeFromSdl(SDL_Keycode key) {
  // The symbols of a range are consecutive, so SDLK_3 gives kKey0 + 3; the engine's codes must run
  // in the same order.
  if (key >= SDLK_0 && key <= SDLK_9) return kKey0 + (key - SDLK_0);
  if (key >= SDLK_a && key <= SDLK_z) return kKeyA + (key - SDLK_a);
  if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return kKeyBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_SPACE:
      return kKeySpace;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    default:
      return kKeyUnknown;
  }
}

}  // namespace engine
