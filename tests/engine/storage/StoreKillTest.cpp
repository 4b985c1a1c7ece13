// A store whose process is killed in the middle of a flush must come back
// with either the old or the new contents: never a mix, never nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/storage/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;

constexpr int kKeys = 64;

// Every value of generation g names g, so a mix of two flushes shows.
std::string valueFor(int generation, int key) {
  return "gen" + std::to_string(generation) + "/key" + std::to_string(key) + "/" +
         std::string(static_cast<std::size_t>(2000 + key * 50),
                     static_cast<char>('A' + (generation + key) % 26));
}

void fillGeneration(KeyValueStore& store, int generation) {
  store.set("generation", std::to_string(generation));
  for (int k = 0; k < kKeys; ++k) store.set("key" + std::to_string(k), valueFor(generation, k));
}

// The generation the whole store holds, or -1 with a failure when it is not whole.
int checkWhole(const fs::path& file) {
  KeyValueStore store(file);
  const std::string g = store.get("generation");
  if (g.empty()) {
    ADD_FAILURE() << "store came back empty";
    return -1;
  }
  const int generation = std::stoi(g);
  for (int k = 0; k < kKeys; ++k) {
    if (store.get("key" + std::to_string(k)) != valueFor(generation, k)) {
      ADD_FAILURE() << "key" << k << " is not from generation " << generation;
      return -1;
    }
  }
  return generation;
}

[[noreturn]] void flushForever(const fs::path& file) {
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  KeyValueStore store(file);
  int generation = std::stoi(store.get("generation"));
  for (;;) {
    fillGeneration(store, ++generation);
    if (!store.flush()) ::_exit(3);
  }
}

int leftoverTempFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("store.dat.tmp-", 0) == 0) {
      ++n;
      fs::remove(e.path());
    }
  }
  return n;
}

TEST(KeyValueStoreKill, KilledFlushLeavesTheOldOrTheNewContents) {
  const fs::path dir = storage_test::freshDir("kill");
  const fs::path file = dir / "store.dat";
  {
    KeyValueStore store(file);
    fillGeneration(store, 0);
    ASSERT_TRUE(store.flush());
  }
  // Kill times are spread over a few flushes of this machine as it is now
  // (a loaded or sanitized build flushes many times slower), so rounds land
  // both between flushes and in the middle of one.
  std::vector<long> flushUs;
  // Each a new generation, so the timing includes keeping the previous one.
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    KeyValueStore store(file);
    fillGeneration(store, i + 1);
    ASSERT_TRUE(store.flush());
    flushUs.push_back(static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count()));
  }
  std::sort(flushUs.begin(), flushUs.end());
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<long> delayUs(0, std::max(15000L, 4 * flushUs[2]));
  int last = 0, advanced = 0, killedMidWrite = 0;
  constexpr int kRounds = 150;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) flushForever(file);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the flushing child stopped by itself, status " << status;
    const int generation = checkWhole(file);
    ASSERT_GE(generation, last) << "round " << round << " went back in time";
    if (generation > last) ++advanced;
    last = generation;
    killedMidWrite += leftoverTempFiles(dir) > 0;
  }
  // The test only means something if the child got flushes done and was
  // often caught between creating its temp file and renaming it.
  EXPECT_GT(advanced, kRounds / 8);
  EXPECT_GT(killedMidWrite, 0);
  std::printf("rounds %d, generations reached %d, rounds killed mid-write %d\n", kRounds, last,
              killedMidWrite);
}

}  // namespace
