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

bool Application::start(Backend& backend) {
  std::string error;
  launchFailed_ = false;
  if (!backend.open(title_, surfaceAttributes(), &error)) {
    logError("app", "cannot open the " + std::string(backend.isHeadless() ? "headless surface" : "window") +
                        ": " + error);
    return false;
  }
  if (!onLaunch()) {
    launchFailed_ = true;
    logError("app", "launch failed");
    return false;
  }
  return true;
}

bool Application::step(Backend& backend) {
  Director& director = Director::instance();
  if (director.quitRequested() || !backend.pollEvents(*this)) return false;
  director.runFrame(backend.frameTime());
  backend.present();
  return true;
}

std::optional<std::uint64_t> Application::run(Backend& backend, std::optional<std::uint64_t> frames) {
  if (!start(backend)) return std::nullopt;
  std::uint64_t ran = 0;
  while ((!frames || ran < *frames) && step(backend)) ++ran;
  return ran;
}

}  // namespace engine
