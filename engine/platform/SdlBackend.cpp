#include "engine/platform/SdlBackend.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Fatal.h"
#include "engine/base/Log.h"
#include "engine/platform/SdlKeys.h"
#include "engine/render/RenderPainter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

namespace {

#ifndef _WIN32
// An X server that goes away (a logout that ends the session's X first) makes
// Xlib call this and then exit the process: the game saves on the way out.
// SDL loads libX11 itself, so it is reached through the loader.
int onDisplayLost(void*) {
  if (Application* app = Application::current()) app->quitNow("as the display went away");
  std::_Exit(0);
}
#endif

}  // namespace

void SdlBackend::saveWhenTheDisplayGoes() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
#ifndef _WIN32
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"))) set(onDisplayLost);
  ::dlclose(x11);  // SDL keeps it loaded
#endif
}

namespace {
// The first window: the largest whole scale of the design that fits in most
// of the screen.
int initialScale(Size design) {
  SDL_Rect usable{0, 0, 1280, 720};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const float fit = std::min(usable.w * 0.9f / design.width, usable.h * 0.9f / design.height);
  return std::max(1, static_cast<int>(fit));
}
// Whether this machine has no graphics device a GL driver could use, so that
// GL could only rasterise on the processor: on Linux, no DRM device nodes.
// Found out without loading any GL library (Mesa's software drivers bring
// LLVM, some 50 MB, that would stay loaded).
bool noGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  const std::filesystem::path dri{"/dev/dri"};
  if (!std::filesystem::exists(dri, ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(dri, ec))
    if (entry.path().filename().string().rfind("card", 0) == 0 ||
        entry.path().filename().string().rfind("renderD", 0) == 0)
      return false;
  return !ec;
#else
  return false;
#endif
}

// Whether the renderer's GL driver is a software rasteriser.
bool isSoftwareRasterizer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* text = getString(kGlRenderer);
  if (!text) return false;
  const std::string gl = reinterpret_cast<const char*>(text);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (gl.find(soft) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

SdlBackend::~SdlBackend() {
  close();
}

bool SdlBackend::open(const std::string& title, const SurfaceAttributes& a, std::string* error) {
  close();
  // The run loop takes SIGINT and SIGTERM itself (QuitSignals), the same in a
  // window and headless.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
  // Mouse and fingers are told apart here; neither should fake the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  const Size design = Director::instance().designSize();
  const bool fixed = designSizedWindow();
  const int scale = fixed ? 1 : initialScale(design);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(design.width) * scale, static_cast<int>(design.height) * scale,
                             fixed ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, static_cast<int>(design.width / 2), static_cast<int>(design.height / 2));
  const bool softwareOnly = noGraphicsDevice();
  if (softwareOnly) {
    // What the probe below would find, known without it.
    logInfo("window", "no graphics device; using SDL's software renderer");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer_ && isSoftwareRasterizer(renderer_)) {
    // A GL driver that rasterises on the processor (llvmpipe and kin, as on
    // machines without a GPU) spends most of its time waking its threads;
    // SDL's own software renderer draws our small design area far cheaper.
    logInfo("window", "the GL driver draws in software; using SDL's software renderer instead");
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // ...and the window's pixels go to the screen directly (shared memory on
    // X11), not through that same driver again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else if (!renderer_ && !softwareOnly) {
    logInfo("window", std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  setFatalWindow(window_);
  setCurrent(this);
  saveWhenTheDisplayGoes();
  updateWindowSize();
  RenderPainter::Options options;
  // A window of the design size is drawn into directly: the page scales it.
  options.drawAtDesignSize = !fixed;
  RenderPainter::install(renderer_, options);
  gamepads_.open();
  lastFrame_ = frameStart_ = SDL_GetPerformanceCounter();
  return true;
}

void SdlBackend::close() {
  gamepads_.close();
  setFatalWindow(nullptr);
  if (current() == this) setCurrent(nullptr);
  background_ = false;
  pendingScale_ = 0;
  RenderPainter::uninstall(renderer_);  // its textures go with the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  videoStarted_ = false;
}

bool SdlBackend::isFullscreen() const {
  return window_ &&
         (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlBackend::setFullscreen(bool on) {
  if (!window_ || on == isFullscreen()) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on && pendingScale_ > 0) {
    const int scale = pendingScale_;
    pendingScale_ = 0;
    resizeToScale(scale);
  }
  updateWindowSize();
}

int SdlBackend::windowScale() const {
  if (!window_) return 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const Size design = Director::instance().designSize();
  const int dw = static_cast<int>(design.width), dh = static_cast<int>(design.height);
  if (dw <= 0 || dh <= 0 || w % dw != 0 || h % dh != 0 || w / dw != h / dh) return 0;
  return w / dw;
}

int SdlBackend::maxWindowScale() const {
  SDL_Rect usable{0, 0, 1280, 720};
  const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  const Size design = Director::instance().designSize();
  const float fit =
      std::min((usable.w - left - right) / design.width, (usable.h - top - bottom) / design.height);
  return std::max(1, static_cast<int>(fit));
}

void SdlBackend::setWindowScale(int scale) {
  if (!window_) return;
  scale = std::clamp(scale, 1, maxWindowScale());
  if (isFullscreen()) {
    pendingScale_ = scale;
    return;
  }
  resizeToScale(scale);
}

void SdlBackend::resizeToScale(int scale) {
  const Size design = Director::instance().designSize();
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window_);
  SDL_SetWindowSize(window_, static_cast<int>(design.width) * scale, static_cast<int>(design.height) * scale);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  updateWindowSize();
}

void SdlBackend::repaintStill() {
  if (Director::instance().isAnimating() || !renderer_) return;
  if (auto* painter = dynamic_cast<RenderPainter*>(Director::instance().painter())) painter->repaint();
  showFrame();
}

void SdlBackend::updateWindowSize() {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0)
    Director::instance().setWindowSize({static_cast<float>(w), static_cast<float>(h)});
}

Vec2 SdlBackend::pointToDesign(int x, int y) const {
  // Mouse positions are in window points; the viewport is in drawable pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Size pixels = Director::instance().viewport().window();
  const float sx = pixels.width / static_cast<float>(std::max(ww, 1));
  const float sy = pixels.height / static_cast<float>(std::max(wh, 1));
  return Director::instance().viewport().windowToDesign({x * sx, y * sy});
}

Vec2 SdlBackend::fingerToDesign(float x, float y) const {
  const Size pixels = Director::instance().viewport().window();
  return Director::instance().viewport().windowToDesign({x * pixels.width, y * pixels.height});
}

int SdlBackend::fingerId(SDL_FingerID finger) {
  auto [it, added] = fingers_.try_emplace(finger, nextFinger_);
  if (added) ++nextFinger_;
  return it->second;
}

void SdlBackend::setBackground(bool background, Application& app) {
  if (background == background_) return;
  background_ = background;
  bool quit = false;
  if (background) {
    mouseDown_ = false;
    fingers_.clear();
    InputEvent event;
    event.kind = InputEvent::Kind::Background;
    deliver(event, app, quit);  // cancels every touch, then the application hears it
  } else {
    // The time away is not a frame.
    lastFrame_ = SDL_GetPerformanceCounter();
    InputEvent event;
    event.kind = InputEvent::Kind::Foreground;
    deliver(event, app, quit);
  }
}

void SdlBackend::handle(const SDL_Event& e, Application& app, bool& quit) {
  // A replay in a window plays only its own input: the window's would change the run.
  const bool own = !scriptedOnly();
  auto touch = [&](InputEvent::Kind kind, int id, Vec2 location) {
    InputEvent event;
    event.kind = kind;
    event.id = id;
    event.location = location;
    if (own)
      deliver(event, app, quit);
    else
      offerOwn(event);
  };
  auto key = [&](InputEvent::Kind kind, int code) {
    InputEvent event;
    event.kind = kind;
    event.code = code;
    if (own)
      deliver(event, app, quit);
    else
      offerOwn(event);
  };
  if (gamepads_.handle(e, [&](const InputEvent& event) {
        if (own) deliver(event, app, quit);
      }))
    return;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: {
      InputEvent event;
      event.kind = InputEvent::Kind::Quit;
      deliver(event, app, quit);
      break;
    }
    case SDL_WINDOWEVENT:
      // Whatever happened to the window, its bars are painted again.
      if (Renderer* renderer = Renderer::active()) renderer->forgetBars();
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateWindowSize();
          repaintStill();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // Uncovered, moved or restored: a still window shows its last frame.
          repaintStill();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          if (own) setBackground(true, app);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Only focus ends the background: a window manager that restores or
          // maximises the window while it is unfocused starts nothing.
          if (own) setBackground(false, app);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !mouseDown_) {
        mouseDown_ = own;
        touch(InputEvent::Kind::TouchDown, 0, pointToDesign(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        touch(InputEvent::Kind::TouchMove, 0, pointToDesign(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        touch(InputEvent::Kind::TouchUp, 0, pointToDesign(e.button.x, e.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      if (own)
        touch(InputEvent::Kind::TouchDown, fingerId(e.tfinger.fingerId),
              fingerToDesign(e.tfinger.x, e.tfinger.y));
      else
        touch(InputEvent::Kind::TouchDown, 0, fingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
        touch(InputEvent::Kind::TouchMove, it->second, fingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        const int id = it->second;
        fingers_.erase(it);
        touch(InputEvent::Kind::TouchUp, id, fingerToDesign(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) {
        setFullscreen(!isFullscreen());
        if (onFullscreenToggled) onFullscreenToggled(isFullscreen());
      } else if (int code = keyCodeFromSdl(e.key.keysym.sym)) {
        key(InputEvent::Kind::KeyDown, code);
      }
      break;
    case SDL_TEXTINPUT:
      if (own && e.text.text[0] != '\0') {
        InputEvent event;
        event.kind = InputEvent::Kind::Text;
        event.text = e.text.text;
        deliver(event, app, quit);
      }
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym != SDLK_F11)
        if (int code = keyCodeFromSdl(e.key.keysym.sym)) key(InputEvent::Kind::KeyUp, code);
      break;
    default:
      break;
  }
}

bool SdlBackend::pollEvents(Application& app) {
  bool quit = false;
  SDL_Event event;
  // With the frames stopped nothing is drawn, and unfocused little moves:
  // wait for events instead of spinning (a few frames a second at most).
  const bool still = !Director::instance().isAnimating();
  if ((still || background_) && SDL_WaitEventTimeout(&event, still ? 100 : 50)) handle(event, app, quit);
  return !quit && drainEvents(app);
}

bool SdlBackend::drainEvents(Application& app) {
  bool quit = false;
  SDL_Event event;
  while (!quit && SDL_PollEvent(&event)) handle(event, app, quit);
  // When the last finger lifts, ids start from 1 again.
  if (fingers_.empty()) nextFinger_ = 1;
  return !quit && deliverScripted(app);
}

float SdlBackend::frameTime() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastFrame_ = now;
  frameStart_ = now;
  if (fixedStep()) return static_cast<float>(Director::instance().animationInterval());
  return static_cast<float>(std::max(seconds, 0.0));
}

void SdlBackend::showFrame() {
  if (!Director::instance().painter()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderPresent(renderer_);
}

void SdlBackend::present() {
  countFrame();
  if (!Director::instance().isAnimating()) return;
  showFrame();
  // Keep to the animation interval when vsync is off or faster.
  const double interval = Director::instance().animationInterval();
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
}

}  // namespace engine
