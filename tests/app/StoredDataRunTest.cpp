// The program on stored data it must not play or keep: a store written by a
// newer build, and the scratch folders of runs that were killed.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Result = test_support::ProgramRun;  // stdout and stderr

Result run(const std::string& args) {
  const std::string command =
      "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR "/app/morvalen " + args + " 2>&1";
  return test_support::runCommand(command);
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A store in format 2, which no build of this one's reads.
std::string newerStore() {
  std::string bytes = "MVKV";
  for (const unsigned v : {2u, 0u}) bytes.append({char(v), 0, 0, 0});
  bytes.append(8, '\0');  // no payload
  bytes.append({0, 0, 0, 0});
  return bytes;
}

TEST(StoredDataRun, AStoreFromANewerBuildIsRefusedWithOneLineAndLeftAsItIs) {
  const fs::path data = fs::temp_directory_path() / ("morvalen-newer-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "store.dat", std::ios::binary) << newerStore();
  const Result r = run("--headless --frames 30 --data-dir " + data.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "morvalen: cannot start: this data was written by a newer Morvalen: " +
                          (data / "store.dat").string() +
                          " is in store format 2, this build reads format 1 and leaves it as it is\n");
  EXPECT_EQ(readFile(data / "store.dat"), newerStore());
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(data)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"morvalen.lock", "store.dat"}));
  fs::remove_all(data);
}

// A replay killed mid-way leaves its scratch data folder; the next start
// removes it once it is old and nobody holds it.
// A replay's or the bot's scratch data, and a watched run's scratch store.
TEST(StoredDataRun, TheScratchFolderOfAKilledRunIsSweptAtTheNextStart) {
  for (const char* prefix : {"morvalen-run-killed", "morvalen-watch-killed"}) {
    SCOPED_TRACE(prefix);
    const fs::path killed = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
    fs::create_directories(killed);
    std::ofstream(killed / "store.dat") << "a store";
    std::ofstream(killed / "morvalen-scratch");
    std::ofstream(killed / "morvalen.lock") << "1\n";
    fs::last_write_time(killed, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const fs::path data = fs::temp_directory_path() / ("morvalen-sweep-" + std::to_string(getpid()));
    const Result r = run("--headless --frames 1 --scene blank --data-dir " + data.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(killed));
    fs::remove_all(killed);
    fs::remove_all(data);
  }
}

}  // namespace
