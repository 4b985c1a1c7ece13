#pragma once
// Runs a scene headless: frames of 1/60 s, input from the headless input
// script, drawn by a plain painter into the back end's memory surface so
// tests can read pixels back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePainter.h"

namespace ui_test {

class PlainPainter : public engine::ScenePainter {
 public:
  explicit PlainPainter(SDL_Renderer* sdl) : renderer_(sdl) {}
  void paintFrame(const engine::FrameToPaint& frame) override {
    renderer_.beginFrame(frame.designSize);
    if (frame.scene) frame.scene->visit(renderer_, engine::Affine::identity(), 1.0f);
    renderer_.endFrame();
  }

 private:
  engine::Renderer renderer_;
};

class NoApp : public engine::Application {
 public:
  bool onLaunch() override { return true; }
};

class UiHarness {
 public:
  UiHarness() {
    engine::Director::instance().reset();
    engine::EventDispatcher::shared().clear();
    std::string error;
    if (!backend_.open("ui test", {}, &error)) ADD_FAILURE() << "headless surface: " << error;
    engine::Director::instance().setPainter(std::make_unique<PlainPainter>(backend_.sdlRenderer()));
    scene = engine::Scene::create();
    scene->setContentSize(engine::Director::instance().designSize());
    engine::Director::instance().runScene(scene);
  }
  ~UiHarness() {
    engine::Director::instance().reset();
    engine::EventDispatcher::shared().clear();
  }

  // Queues input script lines whose frame numbers count from the next frame.
  void input(const std::string& script) {
    std::string error;
    auto events = engine::InputScript::parse(script, &error);
    ASSERT_TRUE(events) << error;
    for (engine::InputEvent e : *events) {
      e.frame += backend_.frame();
      backend_.queue(e);
    }
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      backend_.pollEvents(app_);
      engine::Director::instance().runFrame(backend_.frameTime());
      backend_.present();
    }
  }

  // A tap: down and up at the same place, one frame apart, then two frames.
  void tap(float x, float y) {
    input("0 down 0 " + std::to_string(x) + " " + std::to_string(y) + "\n1 up 0 " + std::to_string(x) + " " +
          std::to_string(y) + "\n");
    frames(3);
  }

  // The pixel at a design point (y up) of the last frame.
  engine::Color4B pixel(int x, int y) const {
    SDL_Surface* s = backend_.surface();
    const int row = s->h - 1 - y;
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + x * 4;
    Uint32 value;
    std::memcpy(&value, p, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }

  std::shared_ptr<engine::Scene> scene;

 private:
  engine::HeadlessBackend backend_;
  NoApp app_;
};

// A w x h picture with a border `border` pixels wide: left red, right green,
// top yellow, bottom white, centre blue. Stored turned clockwise when
// `rotated`, as a sheet packer does.
inline engine::SpriteFramePtr borderedFrame(const std::string& name, int w, int h, int border,
                                            bool rotated = false) {
  auto colourAt = [&](int x, int y) -> std::array<std::uint8_t, 4> {
    if (x < border) return {255, 0, 0, 255};
    if (x >= w - border) return {0, 255, 0, 255};
    if (y < border) return {255, 255, 0, 255};
    if (y >= h - border) return {255, 255, 255, 255};
    return {0, 0, 255, 255};
  };
  const int tw = rotated ? h : w, th = rotated ? w : h;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(tw * th * 4));
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      // Stored clockwise: texel (tx, ty) shows picture pixel (ty, h - 1 - tx).
      const auto c = rotated ? colourAt(ty, h - 1 - tx) : colourAt(tx, ty);
      std::copy(c.begin(), c.end(), rgba.begin() + (ty * tw + tx) * 4);
    }
  }
  auto frame = std::make_shared<engine::SpriteFrame>();
  frame->name = name;
  frame->texture = engine::Texture::fromPixels(tw, th, std::move(rgba), name);
  frame->texture->setFilter(engine::TextureFilter::Nearest);
  frame->rect = engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
  frame->rotated = rotated;
  frame->originalSize = {static_cast<float>(w), static_cast<float>(h)};
  engine::SpriteFrameCache::shared().add(name, frame);
  return frame;
}

inline bool sameColour(engine::Color4B a, engine::Color4B b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

}  // namespace ui_test
