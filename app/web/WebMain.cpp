// morvalen in a web page: the page's animation frames run the game. The
// asset pack is preloaded at /assets; the store lives at /store on the
// browser's IndexedDB, read in before the first frame and written back after
// every flush, so gold and the locker outlive a reload.
#include <emscripten.h>

#include <memory>

#include "app/StartApp.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// The loop outlives main (the page keeps running), so nothing lives on its stack.
std::unique_ptr<engine::Application> gApp;
std::unique_ptr<engine::WebBackend> gBackend;
bool gStarted = false;

void stop(const char* why) {
  engine::logInfo("web", why);
  emscripten_cancel_main_loop();
  EM_ASM(
      {
        if (Module.morvalenStopped) Module.morvalenStopped(UTF8ToString($0));
      },
      why);
}

void frame() {
  if (!gStarted) {
    // The store must be read in before the game first looks at it.
    if (!EM_ASM_INT({ return Module.morvalenStoreReady ? 1 : 0; })) return;
    gStarted = true;
    const std::string scene = startSceneNames().front();
    gApp = makeApplication(scene);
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
  if (!gApp->step(*gBackend)) stop("the game has ended");
}

}  // namespace

int main() {
  engine::paths::setAssetsDir("/assets");
  engine::paths::setDataDir("/store");
  // No threads on the page: the back end pumps the audio every frame.
  engine::AudioEngine::Options audio = engine::AudioEngine::defaultOptions();
  audio.pumpThread = false;
  engine::AudioEngine::configureShared(audio);

  EM_ASM({
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    // One write-back at a time; a flush during one is written after it.
    var syncing = false;
    var again = false;
    Module.morvalenSaveStore = function() {
      // Never before the stored copy is read in: that would write an empty
      // folder over it.
      if (!Module.morvalenStoreReady || Module.morvalenStoreUnread) return;
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(
          false, function(err) {
            syncing = false;
            if (err)
              console.error('morvalen: cannot save the store: ' + err);
            else
              Module.morvalenStoreSaves = (Module.morvalenStoreSaves || 0) + 1;
            if (again) {
              again = false;
              Module.morvalenSaveStore();
            }
          });
    };
    // Whatever else was written to /store since (the local leaderboard)
    // goes out when the page is hidden or left.
    document.addEventListener(
        'visibilitychange', function() {
          if (document.visibilityState == 'hidden') Module.morvalenSaveStore();
        });
    window.addEventListener(
        'pagehide', function() { Module.morvalenSaveStore(); });
    FS.syncfs(
        true, function(err) {
          // Unread, the browser's copy is kept as it is: this visit plays
          // without saving rather than wiping it.
          if (err) {
            console.error('morvalen: cannot read the store, so nothing is saved this time: ' + err);
            Module.morvalenStoreUnread = true;
          }
          Module.morvalenStoreReady = true;
        });
  });
  engine::KeyValueStore::setFlushListener([] { EM_ASM({ Module.morvalenSaveStore(); }); });

  gBackend = std::make_unique<engine::WebBackend>();
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
