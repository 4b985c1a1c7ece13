#include "engine/platform/web/WebBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
constexpr double kReportSeconds = 2.0;

double secondsBetween(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

bool WebBackend::open(const std::string& title, const SurfaceAttributes& attributes, std::string* error) {
  if (!SdlBackend::open(title, attributes, error)) return false;
  // A page being left is no quit of the game's: the page's own hide and
  // unload handlers save then (SDL would queue a quit for a frame that may
  // never come, and whose saving would wait on it).
  SDL_EventState(SDL_APP_TERMINATING, SDL_IGNORE);
  SDL_EventState(SDL_QUIT, SDL_IGNORE);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer(), &info) == 0 && info.name)
    logInfo("web", std::string("drawing with SDL's ") + info.name + " renderer");
  return true;
}

bool WebBackend::pollEvents(Application& app) {
  workStart_ = SDL_GetPerformanceCounter();
  if (reportStart_ == 0) reportStart_ = workStart_;
  return drainEvents(app);
}

float WebBackend::frameTime() {
  lastFrameTime_ = SdlBackend::frameTime();
  return lastFrameTime_;
}

void WebBackend::watchAudio() {
  // 0: no audio context yet, 1: suspended, 2: running, 3: muted by the page.
  // clang-format off
  const int state = EM_ASM_INT({
    var state = 0;
    if (typeof AL != 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx) state = Math.max(state, ctx.audioCtx.state == 'running' ? 2 : 1);
      }
    }
    if (state && Module.morvalenMuted) state = 3;
    return state;
  });
  // clang-format on
  if (state == audioState_) return;
  audioState_ = state;
  static const char* const kNames[] = {"none", "suspended", "playing", "muted"};
  const char* name = kNames[state >= 0 && state <= 3 ? state : 0];
  logInfo("web", std::string("sound: ") + name);
  EM_ASM({ Module.morvalenAudio = UTF8ToString($0); }, name);
}

void WebBackend::present() {
  AudioEngine::shared().update(lastFrameTime_);
  watchAudio();
  countFrame();
  Director& director = Director::instance();
  if (director.isAnimating()) showFrame();
  // The page (and its test) can tell how far the game has run.
  EM_ASM({ Module.morvalenFrame = $0; }, static_cast<double>(director.frameCount()));
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double work = secondsBetween(workStart_, now);
  workSum_ += work;
  workMax_ = std::max(workMax_, work);
  intervalSum_ += lastFrameTime_;
  ++timedFrames_;
  if (secondsBetween(reportStart_, now) >= kReportSeconds) {
    reportTiming();
    reportStart_ = now;
  }
}

void WebBackend::reportTiming() {
  if (timedFrames_ == 0) return;
  const double workMs = workSum_ / timedFrames_ * 1000.0;
  const double maxMs = workMax_ * 1000.0;
  // The first interval after a report includes no frame, so it stands for
  // the browser's pacing.
  const double intervalMs = intervalSum_ / timedFrames_ * 1000.0;
  char line[160];
  std::snprintf(line, sizeof line, "frame timing: %d frames, work %.2f ms (max %.2f), interval %.2f ms",
                timedFrames_, workMs, maxMs, intervalMs);
  logInfo("web", line);
  // (No commas outside parentheses: EM_ASM is a macro.)
  EM_ASM(
      {
        var timing = {};
        timing.frames = $0;
        timing.workMs = $1;
        timing.maxWorkMs = $2;
        timing.intervalMs = $3;
        Module.morvalenFrameTiming = timing;
      },
      timedFrames_, workMs, maxMs, intervalMs);
  timedFrames_ = 0;
  workSum_ = workMax_ = intervalSum_ = 0;
}

}  // namespace engine
