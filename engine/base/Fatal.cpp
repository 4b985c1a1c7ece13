/*
 * Reports a fatal error to the log and to the user, then aborts.
 */
#include "engine/base/Fatal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {
SDL_Window* fatalWindow = nullptr;
}

void setFatalWindow(SDL_Window* window) {
  fatalWindow = window;
}

void fatal(std::string_view title, std::string_view message) {
  // Copied because a string_view need not end in a null character, which the C calls below rely
  // on.
  const std::string titleText(title);
  const std::string text(message);
  logError("fatal", text);
  bool shown = false;
  if (fatalWindow != nullptr)
    shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleText.c_str(), text.c_str(), fatalWindow) == 0;
  // Also reached when the message box itself fails.
  if (!shown) std::fprintf(stderr, "%s: %s\n", titleText.c_str(), text.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
