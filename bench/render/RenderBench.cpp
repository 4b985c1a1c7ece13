// Drawing cost in SDL's software renderer (what headless runs and machines
// without a GPU use): frames of N sprites through the Renderer against the
// same rectangles sent straight to SDL, and a typical game frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/ColorLayer.h"
#include "engine/render/GradientLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Draws the same kind of scene many times into a 240 x 350 surface in memory and measures the cost
// of a frame. Canvas owns the surface, the SDL renderer and the engine's Renderer on top of it;
// each benchmark creates one, builds its nodes before the loop, and then runs beginFrame, visit
// and endFrame in that order for every pass. The sprite benchmarks also draw the same rectangles
// with plain SDL calls on the same SDL renderer, which gives the ratio between the two paths.
// Fixed random seeds keep the picture the same from run to run.
struct Canvas {
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 350, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl);
  }
  ~Canvas() {
    // Reset by hand because members are destroyed only after this body has run, which would leave
    // the Renderer alive on an SDL renderer that is already gone.
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<Renderer> renderer;
};

// A 256 x 256 sheet of opaque and see-through texels.
TexturePtr makeSheet() {
  std::vector<std::uint8_t> px(256 * 256 * 4);
  std::minstd_rand rng(7);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(rng());
    px[i + 1] = static_cast<std::uint8_t>(rng());
    px[i + 2] = static_cast<std::uint8_t>(rng());
    // Every seventh texel is fully see-through, the others fully opaque. As 256 is not a multiple
    // of 7, the gaps shift from row to row instead of forming columns.
    px[i + 3] = (i / 4) % 7 == 0 ? 0 : 255;
  }
  auto t = Texture::fromPixels(256, 256, std::move(px), "bench sheet");
  t->setFilter(TextureFilter::Nearest);
  return t;
}

// One sprite in two forms: the node that the Renderer visits and the rectangles for the direct
// calls. Both must describe the same place, or the ratio would compare different pictures.
struct Placed {
  std::shared_ptr<Sprite> sprite;
  SDL_Rect src;
  SDL_FRect dst;  // output pixels, for the direct calls
  bool turned;
  float degrees;
};

// N 20 x 30 sprites over the view; every `turnEvery`-th one rotated.
std::vector<Placed> scatter(const TexturePtr& sheet, int n, int turnEvery) {
  std::minstd_rand rng(11);
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) {
    // Source cells start at most at (220, 210), so a 20 x 30 cell ends at 240 and stays inside the
    // 256 x 256 sheet. The random draws do not depend on `turnEvery`, so plain and mixed runs
    // place their sprites alike.
    const int sx = static_cast<int>(rng() % 12) * 20, sy = static_cast<int>(rng() % 8) * 30;
    const float x = static_cast<float>(rng() % 220), y = static_cast<float>(rng() % 320);
    const bool turned = turnEvery > 0 && i % turnEvery == 0;
    Placed p;
    p.src = {sx, sy, 20, 30};
    p.sprite = Sprite::createWithTexture(sheet, Rect(static_cast<float>(sx), static_cast<float>(sy), 20, 30));
    p.sprite->setPosition(x, y);
    p.turned = turned;
    p.degrees = turned ? 25.0f : 0.0f;
    p.sprite->setRotation(p.degrees);
    // Node positions count y upwards from the bottom, SDL counts down from the top edge: a sprite
    // at y = 100 gets 350 - 100 - 30 = 220.
    p.dst = {x, 350.0f - y - 30.0f, 20, 30};
    out.push_back(std::move(p));
  }
  return out;
}

void directFrame(Canvas& c, SDL_Texture* tex, int texW, int texH, const std::vector<Placed>& sprites) {
  SDL_SetRenderTarget(c.sdl, nullptr);
  SDL_SetRenderDrawColor(c.sdl, 0, 0, 0, 255);
  SDL_RenderClear(c.sdl);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  for (const Placed& p : sprites) {
    if (!p.turned) {
      SDL_RenderCopyF(c.sdl, tex, &p.src, &p.dst);
      continue;
    }
    // The same quad as triangles, turned about its bottom-left corner.
    const float r = p.degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    const float ox = p.dst.x, oy = p.dst.y + 30.0f;
    // Takes a point in the sprite's own axes, y up, to output pixels, y down. At 25 degrees the
    // corner (20, 0) lands about 18.1 right of and 8.5 below the pivot, so the sprite turns
    // clockwise on screen.
    auto at = [&](float x, float y) { return SDL_FPoint{ox + x * cs + y * sn, oy + x * sn - y * cs}; };
    // Geometry takes texture coordinates as fractions of the texture: a cell at x = 40 spans
    // 40/256 to 60/256. The 20 and 30 here and in the corners repeat the size set in scatter and
    // must change with it.
    const float u0 = static_cast<float>(p.src.x) / texW, u1 = static_cast<float>(p.src.x + 20) / texW;
    const float v0 = static_cast<float>(p.src.y) / texH, v1 = static_cast<float>(p.src.y + 30) / texH;
    const SDL_Color w{255, 255, 255, 255};
    // The bottom corners take v1, the lower edge of the cell in the sheet, so the picture stands
    // upright.
    const SDL_Vertex v[4] = {{at(0, 0), w, {u0, v1}},
                             {at(20, 0), w, {u1, v1}},
                             {at(0, 30), w, {u0, v0}},
                             {at(20, 30), w, {u1, v0}}};
    static const int idx[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(c.sdl, tex, v, 4, idx, 6);
  }
  // SDL may queue draw calls, so without the flush part of the drawing could happen after the
  // clock has been read.
  SDL_RenderFlush(c.sdl);
}

// Both paths in the same run: the renderer's frame is the timed one, the
// direct frame is timed beside it for the ratio.
void spriteFrames(benchmark::State& state, int turnEvery) {
  // Declared first and so destroyed last, after the sheet and the nodes that were drawn with its
  // renderer.
  Canvas c;
  auto sheet = makeSheet();
  const int n = static_cast<int>(state.range(0));
  auto sprites = scatter(sheet, n, turnEvery);
  auto root = std::make_shared<Node>();
  for (auto& p : sprites) root->addChild(p.sprite);
  // The direct calls use a texture of their own, uploaded once, unpadded.
  SDL_Texture* tex = SDL_CreateTexture(c.sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(tex, nullptr, sheet->pixels().data(), 256 * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);

  double rendererSeconds = 0.0, directSeconds = 0.0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    c.renderer->beginFrame({240, 350});
    root->visit(*c.renderer, Affine::identity(), 1.0f);
    c.renderer->endFrame();
    const auto t1 = Clock::now();
    directFrame(c, tex, 256, 256, sprites);
    const auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    rendererSeconds += a;
    directSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Only the Renderer's share is reported as the iteration time, which is why the registrations
    // below ask for manual time. The direct frame shows up in the counters alone.
    state.SetIterationTime(a);
  }
  const double frames = static_cast<double>(state.iterations());
  // Seconds per frame and sprite, in nanoseconds: 2 ms for a frame of 500 sprites is 4000 ns each.
  // A ratio above 1 means the Renderer took longer than the direct calls.
  state.counters["renderer_ns_per_sprite"] = rendererSeconds / frames / n * 1e9;
  state.counters["direct_ns_per_sprite"] = directSeconds / frames / n * 1e9;
  state.counters["ratio"] = rendererSeconds / directSeconds;
  // Must come before the Canvas goes at the end of the function, as destroying an SDL renderer
  // also frees its textures.
  SDL_DestroyTexture(tex);
}

void BM_PlainSprites(benchmark::State& state) {
  spriteFrames(state, 0);
}
void BM_MixedSprites(benchmark::State& state) {
  spriteFrames(state, 10);
}
BENCHMARK(BM_PlainSprites)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// With every tenth sprite turned, 500 sprites include 50 that take the triangle path in the direct
// frame.
BENCHMARK(BM_MixedSprites)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A game frame: the floor of a room and its neighbours, walls, furniture,
// the girl and zombies (some mirrored), the HUD (some tinted, some
// see-through) and a few outlined labels.
void BM_TypicalGameFrame(benchmark::State& state) {
  Canvas c;
  auto sheet = makeSheet();
  auto world = std::make_shared<Node>();
  auto hud = std::make_shared<Node>();
  std::minstd_rand rng(3);
  auto add = [&](Node& parent, float sx, float sy, float w, float h, float x, float y) {
    auto s = Sprite::createWithTexture(sheet, Rect(sx, sy, w, h));
    s->setPosition(x, y);
    parent.addChild(s);
    return s;
  };
  // Columns run from x = -30 to x = 240, so the first and the last lie just outside the 240-wide
  // view and the frame includes sprites that cannot be seen.
  for (int i = 0; i < 100; ++i)
    add(*world, 0, 0, 30, 30, static_cast<float>((i % 10) * 30 - 30), static_cast<float>((i / 10) * 30 + 20));
  for (int i = 0; i < 40; ++i)
    add(*world, 30, 0, 30, 45, static_cast<float>((i % 10) * 30 - 30),
        static_cast<float>((i / 10) * 90 + 30));
  for (int i = 0; i < 30; ++i) {
    const float w = 20.0f + static_cast<float>(rng() % 20), h = 20.0f + static_cast<float>(rng() % 20);
    add(*world, 60, 0, w, h, static_cast<float>(rng() % 220), static_cast<float>(rng() % 300));
  }
  for (int i = 0; i < 10; ++i) {
    auto s = add(*world, 100, 0, 20, 30, static_cast<float>(rng() % 220), static_cast<float>(rng() % 300));
    s->setFlippedX(i % 2 == 1);
  }
  // Icons are 16 wide but 12 apart, so neighbours overlap by 4. Numbers 0 and 12 are both tinted
  // and see-through, the others at most one of the two.
  for (int i = 0; i < 20; ++i) {
    auto s = add(*hud, 120, 0, 16, 16, static_cast<float>(i * 12), 330);
    if (i % 3 == 0) s->setColor({113, 200, 255});
    if (i % 4 == 0) s->setOpacity(160);
  }
  const char* texts[] = {"12345", "Floor 3", "LV 2", "x4"};
  for (int i = 0; i < 4; ++i) {
    auto l = Label::create(texts[i], "Arial Black", 12);
    l->enableOutline({0, 0, 0, 255}, 2);
    l->setPosition(static_cast<float>(10 + i * 55), 310);
    hud->addChild(l);
  }
  auto scene = std::make_shared<Node>();
  // Every game scene has its background gradient behind everything.
  if (state.range(0) == 1)
    scene->addChild(GradientLayer::create({40, 30, 90, 255}, {10, 10, 20, 255}, {240, 350}), -10);
  scene->addChild(world);
  scene->addChild(hud, 10);
  for (auto _ : state) {
    c.renderer->beginFrame({240, 350});
    scene->visit(*c.renderer, Affine::identity(), 1.0f);
    c.renderer->endFrame();
  }
  // The counters come from one extra frame, outside the timed loop and after a reset, so they give
  // the calls of a single frame and not a total that grows with the iterations.
  c.renderer->resetStats();
  c.renderer->beginFrame({240, 350});
  scene->visit(*c.renderer, Affine::identity(), 1.0f);
  c.renderer->endFrame();
  state.counters["blits"] = c.renderer->stats().blits;
  state.counters["geometry_calls"] = c.renderer->stats().geometryCalls;
}
// Argument 1 adds the scene's background gradient.
BENCHMARK(BM_TypicalGameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One full-view layer: 0 gradient, 1 opaque colour, 2 translucent colour,
// 3 a slanted gradient (per-vertex colour triangles).
void BM_FullViewLayer(benchmark::State& state) {
  Canvas c;
  std::shared_ptr<Node> layer;
  // Cases 1 and 2 differ only in alpha, 255 against 128, so comparing them shows the price of
  // blending. Cases 0 and 3 use the same two colours and differ only in the direction given.
  switch (state.range(0)) {
    case 0:
      layer = GradientLayer::create({40, 30, 90, 255}, {10, 10, 20, 255}, {240, 350});
      break;
    case 1:
      layer = ColorLayer::create({40, 30, 90, 255}, {240, 350});
      break;
    case 2:
      layer = ColorLayer::create({40, 30, 90, 128}, {240, 350});
      break;
    default:
      layer = GradientLayer::create({40, 30, 90, 255}, {10, 10, 20, 255}, {240, 350}, {1, -1});
      break;
  }
  for (auto _ : state) {
    c.renderer->beginFrame({240, 350});
    layer->visit(*c.renderer, Affine::identity(), 1.0f);
    c.renderer->endFrame();
  }
}
// DenseRange includes both ends, so 3 is run as well and reaches the default case.
BENCHMARK(BM_FullViewLayer)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
