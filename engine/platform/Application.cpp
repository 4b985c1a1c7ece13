/*
 * Drives the program from opening the backend through launch and frames to quitting. run calls
 * start once and then step until a quit or the frame limit; each step checks for a quit, runs one
 * Director frame and presents it. Quit requests, signals and a backend that stops polling all end
 * in quitNow, which calls onQuit at most once per start.
 */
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
  // A newer Application may have taken over the pointer, which must then stay.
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
  // Reached only after a successful launch, so a failed start leaves run nothing to uninstall.
  QuitSignals::install();
  return true;
}

bool Application::step(Backend& backend) {
  Director& director = Director::instance();
  if (director.quitRequested() || QuitSignals::received() != 0 || !backend.pollEvents(*this)) {
    const int signal = QuitSignals::received();
    quitNow(signal ? "on signal " + std::to_string(signal) : std::string());
    return false;
  }
  director.runFrame(backend.frameTime());
  backend.present();
  return true;
}

void Application::quitNow(const std::string& reason) {
  // The flag is set before onQuit runs, so a nested or repeated call returns here.
  if (quitHandled_) return;
  // The close button, the quit key, a signal or a lost display: what the
  // player has is saved before the program ends.
  quitHandled_ = true;
  logInfo("app", "quitting" + (reason.empty() ? std::string() : " " + reason) + "; saving first");
  onQuit();
}

// nullopt means the start failed, whereas 0 means no frame ran. The step that quits is not
// counted, and reaching the frame limit does not call quitNow.
std::optional<std::uint64_t> Application::run(Backend& backend, std::optional<std::uint64_t> frames) {
  if (!start(backend)) return std::nullopt;
  std::uint64_t ran = 0;
  while ((!frames || ran < *frames) && step(backend)) ++ran;
  QuitSignals::uninstall();
  return ran;
}

}  // namespace engine
