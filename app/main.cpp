// morvalen: starts the game in a window, or headless for tests and machines
// without a display.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/StartApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/storage/DataLock.h"

namespace {
constexpr std::uint64_t kHeadlessFrames = 180;  // three seconds of frames

bool displayPresent() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "morvalen: %s\n", message.c_str());
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return fail(parsed.error, 2);
  const Options& options = *parsed.options;
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  const std::vector<std::string> scenes = startSceneNames();
  const std::string scene = options.scene.empty() ? scenes.front() : options.scene;
  if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
    std::string known;
    for (const auto& name : scenes) known += (known.empty() ? "" : ", ") + name;
    return fail("option --scene: no scene '" + scene + "' (known: " + known + ")", 2);
  }

  engine::setLogVerbose(options.verbose);
  if (options.dataDir) engine::paths::setDataDir(*options.dataDir);
  if (options.assetsDir) engine::paths::setAssetsDir(*options.assetsDir);

  // One program at a time on the stored data; a relaunch waits a moment for
  // the one that is quitting to let go.
  std::string lockError;
  const std::unique_ptr<engine::DataLock> dataLock =
      engine::DataLock::acquire(engine::paths::dataDir(), std::chrono::seconds(3), &lockError);
  if (!dataLock) return fail(lockError, 1);

  std::vector<engine::InputEvent> script;
  if (options.input) {
    std::string error;
    auto events = engine::InputScript::load(*options.input, &error);
    if (!events) return fail("option --input: " + error, 2);
    script = std::move(*events);
  }

  bool headless = options.headless || !displayPresent();
  if (!headless && options.input) return fail("option --input needs --headless", 2);
  std::unique_ptr<engine::Backend> backend;
  if (!headless) backend = std::make_unique<engine::SdlBackend>();
  std::optional<std::uint64_t> frames = options.frames;

  std::unique_ptr<engine::Application> app = makeApplication(scene);
  std::optional<std::uint64_t> ran;
  if (backend) {
    ran = app->run(*backend, frames);
    if (!ran && app->launchFailed())
      return fail(app->launchError().empty() ? "the game could not start" : app->launchError(), 1);
    if (!ran) {
      // The window did not open, so nothing was launched yet.
      engine::logWarning("main", "no window; running headless instead");
      headless = true;
    }
  }
  engine::HeadlessBackend* offscreen = nullptr;
  if (headless) {
    // Headless runs are tests and machines without a display: no sound device
    // unless one is asked for by name.
    if (!std::getenv("MORVALEN_AUDIO_DEVICE")) {
      engine::AudioEngine::Options quiet = engine::AudioEngine::defaultOptions();
      quiet.output = engine::AudioEngine::Output::Silent;
      engine::AudioEngine::configureShared(quiet);
    }
    auto memory = std::make_unique<engine::HeadlessBackend>();
    memory->queue(script);
    offscreen = memory.get();
    backend = std::move(memory);
    if (!frames) frames = kHeadlessFrames;
    ran = app->run(*backend, frames);
    if (!ran) return fail(app->launchError().empty() ? "cannot run, even headless" : app->launchError(), 1);
  }

  int status = 0;
  if (options.screenshot) {
    std::string error;
    if (backend->writeScreenshot(*options.screenshot, &error)) {
      std::printf("morvalen: wrote %s\n", options.screenshot->string().c_str());
    } else {
      status = fail("--screenshot: cannot write " + options.screenshot->string() + ": " + error, 1);
    }
  }
  if (offscreen) {
    const double seconds = static_cast<double>(*ran) * engine::Director::instance().animationInterval();
    std::printf(
        "morvalen: ran %llu frames headless (%.2f s of game time) in scene '%s', %zu input events, "
        "%llu frames animated\n",
        static_cast<unsigned long long>(*ran), seconds, scene.c_str(), offscreen->eventsDelivered(),
        static_cast<unsigned long long>(engine::Director::instance().frameCount()));
  }
  engine::Director::instance().reset();
  app.reset();
  backend.reset();
  SDL_Quit();
  return status;
}
