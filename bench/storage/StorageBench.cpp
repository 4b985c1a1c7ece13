// What saving costs: the store's file format, and a whole durable flush
// (temp file, fsync, rename, folder fsync) of a save the size of the game's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/KeyValueStore.h"

namespace {

std::map<std::string, std::string> entries(int count, std::size_t valueSize) {
  std::map<std::string, std::string> m;
  for (int i = 0; i < count; ++i)
    m[std::to_string(i)] = std::string(valueSize, static_cast<char>('a' + i % 26));
  return m;
}

void BM_EncodeDecode(benchmark::State& state) {
  const auto m = entries(static_cast<int>(state.range(0)), 64);
  std::map<std::string, std::string> out;
  for (auto _ : state) {
    const std::string bytes = engine::KeyValueStore::encode(m);
    benchmark::DoNotOptimize(engine::KeyValueStore::decode(bytes, out, nullptr));
  }
}
BENCHMARK(BM_EncodeDecode)->Arg(5)->Arg(1000);

void BM_Flush(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("morvalen-bench-" + std::to_string(::getpid()));
  {
    engine::KeyValueStore store(dir / "store.dat");
    // Five entries as the game keeps them, the inventory the largest.
    store.set("1", "dmVyc2lvbjE=");
    store.set("2", "Z2FtZTEwMDA=");
    store.set("3", "ZGQ3");
    store.set("4", std::string(400, 'x'));
    store.set("5", "azEyMw==");
    for (auto _ : state) benchmark::DoNotOptimize(store.flush());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
