#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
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
    logError("app", "launch failed");
    return std::nullopt;
  }
  Director& director = Director::instance();
  std::uint64_t ran = 0;
  while (!director.quitRequested() && (!frames || ran < *frames)) {
    if (!backend.pollEvents(*this)) break;
    director.runFrame(backend.frameTime());
    backend.present();
    ++ran;
  }
  return ran;
}

}  // namespace engine
