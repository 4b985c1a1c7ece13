#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/FrameStats.h"
#include "engine/base/HeapCounter.h"

namespace {

// Exactly n allocations, kept until the end so none can be left out.
void allocate(int n) {
  // reserve is itself one allocation, so the loop starts at 1 and adds n - 1 more: for 6 that is 1
  // + 5. Zero must return early, or it would not stay at zero.
  if (n <= 0) return;
  std::vector<std::unique_ptr<int>> keep;
  keep.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i < n; ++i) keep.push_back(std::make_unique<int>(i));
}

TEST(HeapCounter, CountsOperatorNewAndSdlAllocationsOfThisThreadOnly) {
  engine::heap::installForSdl();
  std::uint64_t before = engine::heap::allocations();
  auto a = std::make_unique<int>(1);
  auto b = std::make_unique<int[]>(8);
  EXPECT_EQ(engine::heap::allocations() - before, 2u);

  // Blocks too large to be kept for reuse always go to the heap.
  constexpr std::size_t kLarge = std::size_t(1) << 20;
  before = engine::heap::allocations();
  void* p = SDL_malloc(kLarge);
  p = SDL_realloc(p, 2 * kLarge);
  SDL_free(p);
  SDL_free(SDL_calloc(4, kLarge / 4));
  EXPECT_EQ(engine::heap::allocations() - before, 3u);

  // A small block SDL frees serves its next allocation of that size: no
  // heap call, and calloc's comes back zeroed.
  SDL_free(SDL_malloc(100));
  before = engine::heap::allocations();
  void* again = SDL_malloc(100);
  EXPECT_EQ(engine::heap::allocations() - before, 0u);
  std::memset(again, 0xAB, 100);
  SDL_free(again);
  auto* zeroed = static_cast<unsigned char*>(SDL_calloc(10, 10));
  EXPECT_EQ(engine::heap::allocations() - before, 0u);
  EXPECT_TRUE(std::all_of(zeroed, zeroed + 100, [](unsigned char c) { return c == 0; }));
  SDL_free(zeroed);

  before = engine::heap::allocations();
  std::thread other([] { allocate(50); });
  other.join();
  EXPECT_LE(engine::heap::allocations() - before, 2u) << "another thread's allocations are its own";
}

TEST(FrameStats, SkipsTheWarmUpAndGivesMedianMaxAndTheWorstFrames) {
  engine::FrameStats stats;
  stats.reset(3);
  // Heap calls per frame: 3 warm-up frames with many, then 0, 1, 2, ... 9.
  for (int f = 0; f < 3; ++f) {
    stats.beginFrame();
    allocate(500);
    stats.endFrame();
  }
  for (int n = 0; n < 10; ++n) {
    stats.beginFrame();
    allocate(n);
    stats.beginDraw();
    if (n == 6) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    stats.endFrame();
  }
  const engine::FrameStats::Summary s = stats.summary();
  EXPECT_EQ(s.frames, 10u);
  EXPECT_EQ(s.heapCallsMax, 9u);
  EXPECT_EQ(s.heapCallsMedian, 4u);
  EXPECT_EQ(s.heapCallsP99, 9u);
  ASSERT_FALSE(s.worst.empty());
  EXPECT_EQ(s.worst.front().frame, 10u) << "frame numbers count the warm-up";
  EXPECT_GE(s.worst.front().ms, 4.0);
  EXPECT_GE(s.worst.front().drawMs, 4.0) << "the sleep was in the draw";
  EXPECT_LT(s.worst.front().updateMs, s.worst.front().drawMs);
  EXPECT_EQ(s.worst.front().heapCalls, 6u);
  EXPECT_GE(s.frameMsMax, 4.0);
  EXPECT_LE(s.frameMsMedian, s.frameMsP99);
  EXPECT_LE(s.frameMsP99, s.frameMsMax);
  EXPECT_LE(s.worst.size(), static_cast<std::size_t>(engine::FrameStats::kWorstKept));
  for (std::size_t i = 1; i < s.worst.size(); ++i) EXPECT_GE(s.worst[i - 1].ms, s.worst[i].ms);

  const std::string text = engine::FrameStats::format(s);
  EXPECT_NE(text.find("frame stats: 10 frames measured (after the first 3)"), std::string::npos) << text;
  EXPECT_NE(text.find("worst   frame 10:"), std::string::npos) << text;
  EXPECT_NE(text.find("heap    median 4 calls, p99 9, max 9 calls"), std::string::npos) << text;
}

TEST(FrameStats, HeapP99SeesWhatMoreThanOneFrameInAHundredMakes) {
  // 200 frames, the last making 500 calls: with one more busy frame (30
  // calls) 99 in a hundred make none; with three they do not.
  for (const int busy : {1, 3}) {
    engine::FrameStats stats;
    stats.reset(0);
    for (int f = 0; f < 200; ++f) {
      stats.beginFrame();
      allocate(f < busy ? 30 : (f == 199 ? 500 : 0));
      stats.endFrame();
    }
    const engine::FrameStats::Summary s = stats.summary();
    SCOPED_TRACE(busy);
    EXPECT_EQ(s.heapCallsMedian, 0u);
    EXPECT_EQ(s.heapCallsMax, 500u);
    EXPECT_EQ(s.heapCallsP99, busy == 1 ? 0u : 30u);
  }
}

TEST(FrameStats, NothingMeasuredBeforeTheWarmUpEnds) {
  engine::FrameStats stats;
  stats.reset(120);
  // Exactly as many frames as the warm-up, so the last of them must still be left out.
  for (int f = 0; f < 120; ++f) {
    stats.beginFrame();
    stats.endFrame();
  }
  const engine::FrameStats::Summary s = stats.summary();
  EXPECT_EQ(s.frames, 0u);
  EXPECT_TRUE(s.worst.empty());
  EXPECT_EQ(engine::FrameStats::format(s), "frame stats: 0 frames measured (after the first 120)\n");
  stats.endFrame();  // an end without a beginning is ignored
  EXPECT_EQ(stats.summary().frames, 0u);
}

}  // namespace
