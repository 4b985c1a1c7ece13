// Regrading the generated sprite sheet on the processor, as the colour manager
// does in every frame of a colour transition: the indexed path the game uses
// against a straightforward per-pixel run of the same formula.
//
//   build-x/bench/grading/grading_bench [--assets <dir>] [benchmark options]
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/SheetContainer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/core/grading/ColorPresetTable.h"
#include "game/core/grading/SheetGrader.h"
#include "morvalen/BuildSettings.h"

namespace {

// Loads the sheet and two colour tables into one shared Fixture, then times several ways of
// regrading the sheet between those tables. main fills the fixture before any benchmark runs,
// because the benchmarks use it without checking; a failed load leaves its message in `error`,
// which main prints before it returns 1. Each benchmark makes its own grader or output buffer, so
// none relies on another having run. RatioReporter keeps the times as they are printed, and main
// compares the indexed and the per-pixel regrade at the end.
struct Fixture {
  engine::SheetImage sheet;
  vexlo::ColorPresetTable from;
  vexlo::ColorPresetTable to;
  std::string error;
};

// Benchmark functions receive nothing but their State, so the loaded data reaches them through
// this one static object, made on the first call.
Fixture& fixture() {
  static Fixture f;
  return f;
}

bool loadTable(const std::filesystem::path& file, vexlo::ColorPresetTable& table, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) {
    error = "cannot read " + file.string() + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // The conversion made a surface of its own, so the loaded one is freed here, ahead of the null
  // check, and neither path below has to do it.
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    error = "cannot convert " + file.string();
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because a surface's pitch may be larger than width x 4, while the table
  // takes its rows without gaps. A 256 x 16 picture gives 16 rows of 1024 bytes, 16384 in all.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  const bool ok = table.assign(rgba->w, rgba->h, pixels);
  SDL_FreeSurface(rgba);
  if (!ok) error = file.string() + " is not a 256 x 16 table";
  return ok;
}

bool loadFixture(const std::filesystem::path& assets) {
  Fixture& f = fixture();
  const auto bytes = engine::readFile(assets / "sprites/sprites.pvr.ccz");
  if (!bytes) {
    f.error = "no sheet at " + (assets / "sprites/sprites.pvr.ccz").string() +
              " (build the morvalen_assets_pack target)";
    return false;
  }
  const std::array<std::uint32_t, 4> key = {
      morvalen::settings::kTextureKey[0], morvalen::settings::kTextureKey[1],
      morvalen::settings::kTextureKey[2], morvalen::settings::kTextureKey[3]};
  auto sheet = engine::decodeSheetContainer(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), key, &f.error);
  if (!sheet) return false;
  f.sheet = std::move(*sheet);
  // The second table is read only if the first one loaded, so the error names the first file that
  // failed.
  return loadTable(assets / "cc/0.png", f.from, f.error) && loadTable(assets / "cc/f1a.png", f.to, f.error);
}

// One frame of a 0.5 s transition at 1/60 s: only the amount moves.
void BM_RegradeIndexed(benchmark::State& state) {
  Fixture& f = fixture();
  vexlo::SheetGrader grader;
  grader.setSheet(f.sheet.width, f.sheet.height, f.sheet.rgba);
  int frame = 0;
  for (auto _ : state) {
    // The amount runs 0, 1/30 ... 29/30 and starts again, so frame 45 grades at 0.5 and no frame
    // reaches 1. The grader is kept across the loop, so whatever it holds from the frame before is
    // there to be reused, as in a running transition.
    const auto out = grader.grade(&f.from, &f.to, static_cast<float>(frame % 30) / 30.0f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    ++frame;
  }
  state.counters["distinct_colours"] = static_cast<double>(grader.distinctColours());
  state.counters["mapped_pixels"] = static_cast<double>(grader.mappedPixels());
  state.counters["pixels"] = static_cast<double>(f.sheet.width) * f.sheet.height;
}

// The frame a transition completes in: the tables change, so both lookups
// of every distinct colour are made again.
void BM_RegradeIndexedTablesChange(benchmark::State& state) {
  Fixture& f = fixture();
  vexlo::SheetGrader grader;
  grader.setSheet(f.sheet.width, f.sheet.height, f.sheet.rgba);
  bool flip = false;
  for (auto _ : state) {
    // Swapping the two tables on every pass makes both differ from the previous call. With the
    // same order each time, this would time a repeated grade instead of a table change.
    const auto out = flip ? grader.grade(&f.from, &f.to, 0.0f) : grader.grade(&f.to, &f.from, 0.0f);
    flip = !flip;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_RegradeEachPixel(benchmark::State& state) {
  Fixture& f = fixture();
  // Allocated once outside the loop, so the per-pixel time holds the formula and the writes but no
  // allocation.
  std::vector<std::uint8_t> out(f.sheet.rgba.size());
  int frame = 0;
  for (auto _ : state) {
    vexlo::SheetGrader::gradeEachPixel(f.sheet.rgba, &f.from, &f.to, static_cast<float>(frame % 30) / 30.0f,
                                       out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    ++frame;
  }
}

// What a frame of a transition costs the game in all: the regrade, the copy
// into the output texture and its upload to a (software) renderer.
void BM_RegradeAndUpload(benchmark::State& state) {
  Fixture& f = fixture();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 350, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (sdl == nullptr) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    // This block ends before the SDL calls below it, so the Renderer and the output texture are
    // gone before the SDL renderer they use is destroyed. The surface goes last, because the
    // software renderer draws into it.
    engine::Renderer renderer(sdl);
    vexlo::SheetGrader grader;
    grader.setSheet(f.sheet.width, f.sheet.height, f.sheet.rgba);
    auto output = engine::Texture::fromPixels(f.sheet.width, f.sheet.height, f.sheet.rgba, "graded");
    int frame = 0;
    for (auto _ : state) {
      output->updatePixels(grader.grade(&f.from, &f.to, static_cast<float>(frame % 30) / 30.0f));
      benchmark::DoNotOptimize(output->sdlTexture(renderer));
      ++frame;
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

// Indexing the sheet, done once when the sheet is handed over.
void BM_IndexSheet(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // A new grader for each pass, since one that had already been given the sheet would not stand
    // for the first hand-over. Its construction and destruction are therefore part of the time.
    vexlo::SheetGrader grader;
    grader.setSheet(f.sheet.width, f.sheet.height, f.sheet.rgba);
    benchmark::DoNotOptimize(grader.distinctColours());
  }
}

BENCHMARK(BM_RegradeIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegradeIndexedTablesChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegradeEachPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegradeAndUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexSheet)->Unit(benchmark::kMillisecond);

// Prints the console report as usual and keeps the times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Aggregates such as mean and median are passed over, as are failed runs. With repetitions,
      // the last one of a name replaces those before it.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        // The adjusted time is per iteration in the benchmark's own unit, and the two runs
        // compared use different units, so both are brought to seconds: 250 us / 1e6 = 0.00025 s.
        seconds[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = std::filesystem::path(MORVALEN_BUILD_DIR) / "assets";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // `--assets` and its value are taken out here, and the other arguments go on to the benchmark
    // library. As the last argument, without a value, it is passed on like the rest.
    if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
      assets = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!loadFixture(assets)) {
    std::fprintf(stderr, "grading_bench: %s\n", fixture().error.c_str());
    return 1;
  }
  std::printf("sheet %d x %d\n", fixture().sheet.width, fixture().sheet.height);
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto indexed = reporter.seconds.find("BM_RegradeIndexed");
  const auto straight = reporter.seconds.find("BM_RegradeEachPixel");
  // Either run can be absent, for example when a filter leaves it out; then no ratio is printed.
  // The test for zero guards the division.
  if (indexed != reporter.seconds.end() && straight != reporter.seconds.end() && indexed->second > 0.0) {
    std::printf("one regrade of the whole sheet: indexed %.3f ms, per pixel %.3f ms, ratio %.1fx\n",
                indexed->second * 1e3, straight->second * 1e3, straight->second / indexed->second);
  }
  return 0;
}
