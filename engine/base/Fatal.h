#pragma once
// The one way out for an error the program cannot go on from: the message is
// logged, shown in a blocking message box when a window exists (on stderr
// otherwise), and the process aborts.
#include <string_view>

struct SDL_Window;

namespace engine {

[[noreturn]] void fatal(std::string_view title, std::string_view message);

// The window the message box belongs to; null when there is none (headless).
void setFatalWindow(SDL_Window* window);

}  // namespace engine
