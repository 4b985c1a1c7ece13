#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/QuitSignals.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
Application* currentApp = nullptr;
}

Application::Application() {
  currentApp = this;
}

Application::~Application() {
  if (currentApp == this) currentApp = nullptr;
}

Application* Application::current() {
  return currentApp;
}

void Application::onEnterBackground() {
  Director::instance().stopAnimation();
}

void Application::onEnterForeground() {
  Director::instance().startAnimation();
}

std::optional<std::uint64_t> Application::run(Backend& backend, std::optional<std::uint64_t> frames) {
  std::string error;
  launchFailed_ = false;
  if (!backend.open(title_, surfaceAttributes(), &error)) {
    logError("app", "cannot open the " + std::string(backend.isHeadless() ? "headless surface" : "window") +
                        ": " + error);
    return std::nullopt;
  }
  if (!onLaunch()) {
    launchFailed_ = true;
    if (launchError_.empty()) logError("app", "launch failed");  // else the caller shows launchError()
    return std::nullopt;
  }
  Director& director = Director::instance();
  std::uint64_t ran = 0;
  QuitSignals::install();
  bool quit = false;
  while (!frames || ran < *frames) {
    quit = director.quitRequested() || QuitSignals::received() != 0 || !backend.pollEvents(*this);
    if (quit) break;
    director.runFrame(backend.frameTime());
    backend.present();
    ++ran;
  }
  if (quit) {
    // The close button, the quit key or a signal: what the player has is
    // saved before the program ends.
    const int signal = QuitSignals::received();
    logInfo("app", signal ? "quitting on signal " + std::to_string(signal) + "; saving first"
                          : "quitting; saving first");
    onQuit();
  }
  QuitSignals::uninstall();
  return ran;
}

}  // namespace engine
