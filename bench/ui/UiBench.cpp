// What a frame of widgets costs headless: layouts lay out again before every
// draw, so this keeps an eye on a full panel and on long lists.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiTestPanel.h"

namespace {

// The software renderer draws into the surface, so the surface must be declared, and therefore
// created, first. The destructor goes the other way and destroys the renderer before the pixels it
// points at.
struct Surface {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 350, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ~Surface() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

void paint(engine::Renderer& renderer, engine::Node& scene) {
  // The frame size matches the 240 by 350 surface; change both together.
  renderer.beginFrame({240, 350});
  scene.visit(renderer, engine::Affine::identity(), 1.0f);
  renderer.endFrame();
}

void BM_PanelFrame(benchmark::State& state) {
  // Declared before the renderer that uses it, so it is destroyed after it.
  Surface s;
  engine::Renderer renderer(s.sdl);
  auto scene = engine::Scene::create();
  scene->addChild(engine::UiTestPanel::create([] { return 0u; }));
  for (auto _ : state) paint(renderer, *scene);
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMicrosecond);

void BM_ListFrame(benchmark::State& state) {
  Surface s;
  engine::Renderer renderer(s.sdl);
  auto scene = engine::Scene::create();
  auto list = engine::ListView::create();
  list->setContentSize({200, 300});
  list->setPosition(20, 25);
  list->setItemsMargin(4);
  auto frame = std::make_shared<engine::SpriteFrame>();
  // 12 * 12 pixels of four bytes each, 576 bytes, all set to 200. Every button shares this one
  // frame and texture.
  std::vector<std::uint8_t> px(12 * 12 * 4, 200);
  frame->texture = engine::Texture::fromPixels(12, 12, std::move(px));
  frame->rect = engine::Rect(0, 0, 12, 12);
  frame->originalSize = {12, 12};
  for (int i = 0; i < state.range(0); ++i) {
    auto b = engine::Button::createWithFrames(frame);
    b->setNineSliceEnabled(true);
    // Twelve buttons 24 high with 4 between them add up to 332, more than the list's height of
    // 300, so even the smallest run overflows.
    b->setContentSize({180, 24});
    b->setTitleText("Item " + std::to_string(i + 1));
    list->pushBackItem(b);
  }
  scene->addChild(list);
  for (auto _ : state) paint(renderer, *scene);
}
BENCHMARK(BM_ListFrame)->Arg(12)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
