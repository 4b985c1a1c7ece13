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

bool Application::start(Backend& backend) {
  std::string error;
  launchFailed_ = false;
  quitHandled_ = false;
  if (!backend.open(title_, surfaceAttributes(), &error)) {
    logError("app", "cannot open the " + std::string(backend.isHeadless() ? "headless surface" : "window") +
                        ": " + error);
    return false;
  }
  if (!onLaunch()) {
    launchFailed_ = true;
    if (launchError_.empty()) logError("app", "launch failed");  // else the caller shows launchError()
    return false;
  }
  QuitSignals::install();
  return true;
}

bool Application::step(Backend& backend) {
  Director& director = Director::instance();
  if (director.quitRequested() || QuitSignals::received() != 0 || !backend.pollEvents(*this)) {
    if (!quitHandled_) {
      // The close button, the quit key or a signal: what the player has is
      // saved before the program ends.
      quitHandled_ = true;
      const int signal = QuitSignals::received();
      logInfo("app", signal ? "quitting on signal " + std::to_string(signal) + "; saving first"
                            : "quitting; saving first");
      onQuit();
    }
    return false;
  }
  director.runFrame(backend.frameTime());
  backend.present();
  return true;
}

std::optional<std::uint64_t> Application::run(Backend& backend, std::optional<std::uint64_t> frames) {
  if (!start(backend)) return std::nullopt;
  std::uint64_t ran = 0;
  while ((!frames || ran < *frames) && step(backend)) ++ran;
  QuitSignals::uninstall();
  return ran;
}

}  // namespace engine
