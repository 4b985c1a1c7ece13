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
//
// With a shared board set (the settings' "Board", kept in /store/online.json)
// the page records its session as the desktop's --record does, and queues
// it for the board when a run ends and when the page is left with a run
// begun: the queue lives in the store and is sent from the frame loop
// through the browser's fetch, a request at a time, so a run finished
// offline goes out on a later visit. The leaderboard's "(everyone)" tabs
// read the same board.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

#include "app/BuildInfo.h"
#include "app/Replay.h"
#include "app/RunWatch.h"
#include "app/SessionRecording.h"
#include "app/StartApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtil.h"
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
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/gui/windows/SharedBoardSource.h"
#include "game/online/OnlineQueue.h"
#include "game/online/RunUpload.h"
#include "game/online/SharedBoardClient.h"
#include "game/run/GameSceneContext.h"

namespace {

// The loop outlives main (the page keeps running), so nothing lives on its stack.
std::unique_ptr<engine::Application> gApp;
std::unique_ptr<engine::WebBackend> gBackend;
std::unique_ptr<autoplay::RunMonitor> gMonitor;
std::unique_ptr<autoplay::AutoPlayer> gBot;
bool gStarted = false;
bool gStopped = false;

// --- the shared board --------------------------------------------------------
std::unique_ptr<vexlo::online::OnlineQueue> gBoard;
std::unique_ptr<vexlo::online::SharedBoardClient> gBoardView;
ReplayBuffer gRecording;
// "Watch": a listed run played again in the page.
std::unique_ptr<RunWatch> gWatch;
std::shared_ptr<void> gWatchToken;
bool gRunSent = false;               // the run under way went to the board
std::uint64_t gLeftAt = UINT64_MAX;  // the frame the page was last left on

// The board's origin the page may reach (its Content-Security-Policy names
// it), lower case; empty: none.
std::string pageBoardOrigin() {
  char origin[256] = {0};
  EM_ASM({ stringToUTF8(String(Module.morvalenBoardOrigin || ""), $0, $1); }, origin, sizeof origin);
  std::string s = origin;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "scheme://host[:port]" of a board's address, lower case.
std::string originOf(const std::string& server) {
  const std::size_t scheme = server.find("://");
  const std::size_t path = scheme == std::string::npos ? std::string::npos : server.find('/', scheme + 3);
  std::string s = server.substr(0, path);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The settings' "Board": read and stored in the queue's file; used from
// the next visit. The page refuses an address its policy would not let it
// reach, rather than queueing runs that could never leave.
void installBoardSettings() {
  vexlo::plugin_Morvalen::SharedBoardSettings& edit = vexlo::plugin_Morvalen::SharedBoardSettings::installed();
  edit.load = [] {
    const vexlo::online::OnlineState state = gBoard->state();
    return vexlo::plugin_Morvalen::SharedBoardSettings::Values{state.server, state.name};
  };
  edit.save = [](const vexlo::plugin_Morvalen::SharedBoardSettings::Values& values) {
    std::string server;
    if (!values.server.empty()) {
      const std::optional<std::string> normal = vexlo::online::normalizeServer(values.server);
      std::string error;
      const std::string allowed = pageBoardOrigin();
      if (!normal)
        error = "Not a board's address (http://host:port)";
      else if (allowed.empty())
        error = "This page may reach no board";
      else if (originOf(*normal) != allowed)
        error = "This page may reach only " + allowed;
      if (!error.empty()) {
        engine::logInfo("web", "the board setting refused: " + error);
        return error;
      }
      server = *normal;
    }
    gBoard->configure(server, values.name);
    engine::logInfo("web", "the board set to '" + server + "' for '" + values.name + "', from the next visit on");
    return std::string();
  };
}

// The queue, the settings and, with a board set, the "(everyone)" tabs;
// true when the session is to be recorded for the board.
bool setUpBoard() {
  gBoard = std::make_unique<vexlo::online::OnlineQueue>(engine::paths::dataDir(),
                                                        vexlo::online::makeDefaultTransport());
  // What the queue keeps goes to IndexedDB with the rest of the store.
  gBoard->setSavedListener([] { EM_ASM({ Module.morvalenSaveStore(); }); });
  installBoardSettings();
  const vexlo::online::OnlineState kept = gBoard->state();
  if (kept.server.empty()) return false;
  if (originOf(kept.server) != pageBoardOrigin())
    engine::logWarning("web", "this page may not reach " + kept.server + ": runs wait in the queue");
  gBoardView = std::make_unique<vexlo::online::SharedBoardClient>(kept.server, vexlo::online::makeDefaultTransport());
  // "Sent": this page's own runs, by the name and token its queue keeps.
  gBoardView->identity = [] {
    const vexlo::online::OnlineState state = gBoard->state();
    return vexlo::online::SharedBoardClient::Identity{state.name, state.token, static_cast<int>(state.pending.size())};
  };
  gWatch = std::make_unique<RunWatch>(rulesId());
  gBoardView->play = [](std::string recording, std::string whose) { gWatch->offer(std::move(recording), std::move(whose)); };
  gBoardView->cannotPlay = [](std::string why) { gWatch->offerFailure(std::move(why)); };
  vexlo::plugin_Morvalen::SharedBoardSource::installed() = gBoardView.get();
  engine::logInfo("web", "the session is recorded for the board " + kept.server);
  return true;
}

// The session as the desktop records it: from this first frame, on the
// fixed frame step, every input event; the stored data it starts from.
void startRecording(std::uint32_t seed, std::uint64_t baseFrame = 0) {
  gRecording.open(sessionHeader(seed), baseFrame);
  gBackend->setFixedStep(true);
  gBackend->setInputTap([](const engine::InputEvent& e) { gRecording.add(e); });
}

// The session so far, finished at this frame as the desktop's recording is
// when its program ends, queued with what its run came to.
void queueSession() {
  gMonitor->refresh();
  const autoplay::RunStatus& run = gMonitor->status();
  const std::string outcome = run.outcome != autoplay::RunOutcome::Running
                                  ? autoplay::outcomeName(run.outcome)
                                  : (run.started && !run.ended ? "running" : "quit");
  const ReplayEnd end{gMonitor->digest(), outcome, run.floorReached, run.kills};
  vexlo::online::RunClaim claim;
  claim.seed = run.seed;
  claim.outcome = outcome;
  claim.floor = run.floorReached;
  claim.kills = run.kills;
  claim.gold = run.gold;
  claim.digest = end.digest;
  gBoard->enqueue(
      vexlo::online::makeUpload(gRecording.finished(gBackend->frame(), end, run.floorCount), claim, rulesId()));
  engine::logInfo("web", "the session to frame " + std::to_string(gBackend->frame()) + " is queued for the board (" +
                             outcome + ", floor " + std::to_string(run.floorReached) + ", " +
                             std::to_string(run.kills) + " kills)");
}

// The page goes (left, or another tab takes over): a run begun and not
// sent yet goes to the board's queue in the store, which is written out
// with the rest in this same event.
void queueIfBegun() {
  if (!gRecording.isOpen() || !gMonitor || !gMonitor->status().started || gRunSent) return;
  if (gBackend->frame() == gLeftAt) return;  // queued as it was left before, and not played since
  gLeftAt = gBackend->frame();
  queueSession();
}

// Each frame: a run that has just ended goes to the board.
void watchRun() {
  const autoplay::RunStatus& run = gMonitor->status();
  if (!run.started) return;
  if (run.outcome == autoplay::RunOutcome::Running) {
    if (!run.ended) gRunSent = false;  // a run under way (a new one after a sent one)
    return;
  }
  if (gRunSent) return;
  gRunSent = true;
  queueSession();
}

// "Watch" in the page, as in the desktop's window: the page's own session
// ends (and goes to the queue, if its run began) where the watched run
// takes over, and is recorded afresh from the player's fresh menu after it.
void setUpWatch() {
  if (!gWatch) return;
  gWatch->attach(gBackend.get());
  gWatch->beforeWatch = [] {
    queueIfBegun();
    gRecording.close();
  };
  gWatch->beforeReturn = [] {
    if (gBot) return;
    const std::uint32_t again = vexlo::RunSeeds::clockSeed();
    vexlo::GameEngine::instance()->fixSeed(again);
    gMonitor = std::make_unique<autoplay::RunMonitor>();
    gRunSent = false;
    gLeftAt = UINT64_MAX;
    startRecording(again, gWatch->returnFrame());
  };
  gWatchToken = vexlo::GameEngine::instance()->onUpdate.registerObserver([](float) { gWatch->update(); });
}

// The page's address asks for the bot: it plays with the fixed frame step
// and only its own input, as on the desktop.
bool startBotIfAsked() {
  if (!EM_ASM_INT({ return /[?&]autoplay(=|&|$)/.test(location.search) ? 1 : 0; })) return false;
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
  return true;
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

// On the fixed step (a recording, the bot) each frame stands for one
// animation interval, so a display that asks for frames faster than that
// (120 Hz, 144 Hz) skips some of its turns and the game keeps its speed.
// Never more than one interval is owed: a slow page plays slower rather
// than in bursts.
double gPaceAt = 0.0;
bool paced() {
  const double now = emscripten_get_now();
  const double step = engine::Director::instance().animationInterval() * 1000.0;
  if (gPaceAt > 0.0 && now < gPaceAt - 0.25 * step) return false;
  gPaceAt = (gPaceAt > 0.0 ? std::max(gPaceAt, now - step) : now) + step;
  return true;
}

void frame() {
  if (!gStarted) {
    // The store must be read in before the game first looks at it.
    if (!EM_ASM_INT({ return Module.morvalenStoreReady ? 1 : 0; })) return;
    gStarted = true;
    const bool record = setUpBoard();
    const std::string scene = startSceneNames().front();
    gApp = makeApplication(scene);
    const bool bot = gApp && startBotIfAsked();
    if (gApp && record) {
      // The seed of the session, as the desktop draws it for a recording.
      std::uint32_t seed = vexlo::GameEngine::instance()->getRunSeeds().fixed().value_or(0);
      if (!bot) {
        seed = vexlo::RunSeeds::clockSeed();
        vexlo::GameEngine::instance()->fixSeed(seed);
        gMonitor = std::make_unique<autoplay::RunMonitor>();
      }
      startRecording(seed);
    }
    if (!gApp || !gApp->start(*gBackend)) {
      stop("the game could not start");
      return;
    }
    setUpWatch();
    EM_ASM({
      Module.morvalenRunning = true;
      if (Module.morvalenStarted) Module.morvalenStarted();
    });
    return;
  }
  if (gBackend->fixedStep() && !paced()) return;
  if (!gApp->step(*gBackend)) {
    stop("the game has ended");
    return;
  }
  if (gRecording.isOpen()) watchRun();
  if (gBoard) gBoard->poll();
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
  if (leaving) queueIfBegun();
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
  queueIfBegun();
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
