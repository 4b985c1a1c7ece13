// morvalen in a web page: the page's animation frames run the game. The
// asset pack is preloaded at /assets; the store lives at /store on the
// browser's IndexedDB, read in before the first frame and written back after
// every flush, so gold and the locker outlive a reload. When the page is
// hidden or left, what leaving the run saves is saved and written to
// IndexedDB in that same event, before the page can go. A browser without
// IndexedDB plays without saving and says so.
//
// morvalen.html?autoplay lets the bot play, as --autoplay does on the
// desktop (on the store of this browser); &seed=N fixes the run's seed.
#include <emscripten.h>

#include <cstdint>
#include <memory>

#include "app/StartApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyCode.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TextField.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/run/RunMonitor.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/RunSeeds.h"
#include "game/core/services/GameSettings.h"
#include "game/run/GameSceneContext.h"

namespace {

// The loop outlives main (the page keeps running), so nothing lives on its stack.
std::unique_ptr<engine::Application> gApp;
std::unique_ptr<engine::WebBackend> gBackend;
std::unique_ptr<autoplay::RunMonitor> gMonitor;
std::unique_ptr<autoplay::AutoPlayer> gBot;
bool gStarted = false;
bool gStopped = false;

// The page's address asks for the bot: it plays with the fixed frame step
// and only its own input, as on the desktop.
void startBotIfAsked() {
  if (!EM_ASM_INT({ return /[?&]autoplay(=|&|$)/.test(location.search) ? 1 : 0; })) return;
  const double asked = EM_ASM_DOUBLE({
    var m = /[?&]seed=([0-9]+)/.exec(location.search);
    return m ? Number(m[1]) : -1;
  });
  const std::uint32_t seed =
      asked >= 0 && asked <= 4294967295.0 ? static_cast<std::uint32_t>(asked) : vexlo::RunSeeds::clockSeed();
  vexlo::GameEngine::instance()->fixSeed(seed);
  gMonitor = std::make_unique<autoplay::RunMonitor>();
  gBot = std::make_unique<autoplay::AutoPlayer>(
      *gMonitor, [](const engine::InputEvent& event) { gBackend->queue(event); });
  gBackend->setFixedStep(true);
  gBackend->setScriptedOnly(true);
  engine::logInfo("web", "the bot plays, seed " + std::to_string(seed));
}

void stop(const char* why) {
  engine::logInfo("web", why);
  emscripten_cancel_main_loop();
  EM_ASM(
      {
        if (Module.morvalenStopped) Module.morvalenStopped(UTF8ToString($0));
      },
      why);
}

// The page's sound button is the game's mute setting: it shows what the
// settings hold (changed there, by M or by the button) once they are loaded.
int gShownMute = -1;
void showMute() {
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  vexlo::GameSettings* settings = game ? game->getSettings() : nullptr;
  if (!settings || !settings->isLoaded()) return;
  const int muted = settings->get().muted ? 1 : 0;
  if (muted == gShownMute) return;
  gShownMute = muted;
  EM_ASM(
      {
        if (Module.morvalenShowMute) Module.morvalenShowMute(!!$0);
      },
      muted);
}

// The page learns when one of the game's text fields takes the keyboard:
// on a touch screen it then brings up the screen's own keyboard, through a
// text box of its own whose typing comes back here (morvalen_type).
bool gTyping = false;
void showTyping() {
  const bool typing = engine::TextField::focused() != nullptr;
  if (typing == gTyping) return;
  gTyping = typing;
  EM_ASM(
      {
        if (Module.morvalenTyping) Module.morvalenTyping(!!$0);
      },
      typing ? 1 : 0);
}

void frame() {
  if (!gStarted) {
    // The store must be read in before the game first looks at it.
    if (!EM_ASM_INT({ return Module.morvalenStoreReady ? 1 : 0; })) return;
    gStarted = true;
    const std::string scene = startSceneNames().front();
    gApp = makeApplication(scene);
    if (gApp) startBotIfAsked();
    if (!gApp || !gApp->start(*gBackend)) {
      stop("the game could not start");
      return;
    }
    EM_ASM({
      Module.morvalenRunning = true;
      if (Module.morvalenStarted) Module.morvalenStarted();
    });
    return;
  }
  if (!gApp->step(*gBackend)) {
    stop("the game has ended");
    return;
  }
  showMute();
  showTyping();
}

}  // namespace

extern "C" {

// The page is hidden (leaving = 0: it may come back, so only the run's gold
// and items are committed) or left (1: all that quitting saves, as the
// desktop saves on close). The store is then written to IndexedDB at once.
EMSCRIPTEN_KEEPALIVE void morvalen_save(int leaving) {
  if (!gApp || gStopped) return;
  if (leaving) {
    gApp->onQuit();
  } else {
    vexlo::GameEngine* game = vexlo::GameEngine::instance();
    std::shared_ptr<vexlo::GameScene> scene = game ? game->getCurrentScene() : nullptr;
    auto* run = scene ? dynamic_cast<GameSceneContext*>(scene->getGameContext().get()) : nullptr;
    if (!run || !run->commitProgress()) engine::KeyValueStore::shared().flush();
  }
}

// The page's sound button: sets the game's mute setting (stored with the
// others); 0 when the settings are not loaded yet.
EMSCRIPTEN_KEEPALIVE int morvalen_set_muted(int muted) {
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  vexlo::GameSettings* settings = game ? game->getSettings() : nullptr;
  if (!settings || !settings->isLoaded()) return 0;
  if (settings->get().muted != (muted != 0)) settings->toggleMute();
  showMute();
  return 1;
}

// The page's text box for a touch screen's keyboard: a typed character
// (a code point) or a key (0: backspace, 1: return), handed to the game as
// its own input, so recording sees them as it sees a hardware keyboard's.
EMSCRIPTEN_KEEPALIVE void morvalen_type(int codePoint, int key) {
  if (!gApp || gStopped || !gBackend) return;
  engine::InputEvent event;
  if (codePoint > 0) {
    const auto c = static_cast<std::uint32_t>(codePoint);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    std::string utf8;
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    event.kind = engine::InputEvent::Kind::Text;
    event.text = utf8;
    gBackend->queue(event);
    return;
  }
  if (key != 0 && key != 1) return;
  event.code = key == 0 ? engine::kKeyBackspace : engine::kKeyEnter;
  event.kind = engine::InputEvent::Kind::KeyDown;
  gBackend->queue(event);
  event.kind = engine::InputEvent::Kind::KeyUp;
  gBackend->queue(event);
}

// Another tab takes over the store: save as on leaving, then stop for good.
EMSCRIPTEN_KEEPALIVE void morvalen_stop() {
  if (gStopped) return;
  if (gApp) gApp->onQuit();
  gStopped = true;
  engine::AudioEngine::shared().pauseAll();
  emscripten_cancel_main_loop();
  engine::logInfo("web", "another tab plays now: saved and stopped");
}

}  // extern "C"

int main() {
  engine::paths::setAssetsDir("/assets");
  engine::paths::setDataDir("/store");
  // No threads on the page: the back end pumps the audio every frame.
  engine::AudioEngine::Options audio = engine::AudioEngine::defaultOptions();
  audio.pumpThread = false;
  engine::AudioEngine::configureShared(audio);

  // The store's folder and its saving (app/web/store.js).
  EM_ASM({ Module.morvalenSetUpStore(); });
  engine::KeyValueStore::setFlushListener([] { EM_ASM({ Module.morvalenSaveStore(); }); });

  gBackend = std::make_unique<engine::WebBackend>();
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
