// Quitting mid-run (the window's close button, SIGTERM, SIGINT, SIGHUP)
// keeps what leaving the run keeps; a second program on the same data is
// refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/DataLock.h"

namespace {
namespace fs = std::filesystem;

// Runs the built program as a child process and checks what it leaves behind when it ends in the
// middle of a run or is refused its data. Program forks the child and gathers its stdout and
// stderr through one pipe. A test can wait for a marker in that output, send a signal, then call
// finish, which reads to the end and returns the exit code with the whole text as a Finished. The
// QuitSave fixture gives each test its own data folder, where the tests then look for the
// leaderboard and store files.
struct Finished {
  int exitCode = -1;
  std::string output;
};

// The program, started with its output on a pipe.
class Program {
 public:
  // Headless, playing `script` for `frames` frames.
  Program(const fs::path& dataDir, const std::string& script, long frames) {
    const std::string input = std::string(MORVALEN_FIXTURES "/gui/scene/") + script;
    start({"--headless", "--verbose", "--data-dir", dataDir.string(), "--frames", std::to_string(frames),
           "--input", input},
          "dummy");
  }
  // In a window on X display `display`.
  Program(const fs::path& dataDir, const std::string& display) {
    ::setenv("DISPLAY", display.c_str(), 1);
    start({"--verbose", "--data-dir", dataDir.string()}, "x11");
  }
  // Covers a test that returns early, for instance on a failed ASSERT, before finish was called:
  // the child is killed and waited for, so it does not outlive the test.
  ~Program() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // Reads output until `marker` shows (true) or the program ends (false).
  bool waitFor(const std::string& marker) {
    // Searches all the output so far, so a marker split across two reads is still found, and one
    // that was already read returns at once.
    while (output_.find(marker) == std::string::npos) {
      if (!readSome()) return false;
    }
    return true;
  }
  void signal(int s) { ::kill(pid_, s); }
  Finished finish() {
    // Drains the pipe before waiting; a child blocked on a full pipe would never exit, and waitpid
    // would hang.
    while (readSome()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Keeps the destructor from signalling a process id that the system may have given to another
    // process since.
    reaped_ = true;
    // A child ended by a signal has no exit code and is reported as -1, so it cannot pass for a
    // clean exit 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output_};
  }

 private:
  // The environment changes after the fork touch only the child. If execv fails, the child exits
  // with 127, which finish passes on.
  void start(const std::vector<std::string>& args, const char* videoDriver) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      std::vector<char*> argv{const_cast<char*>("morvalen")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(MORVALEN_BUILD_DIR "/app/morvalen", argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now; while it stayed open, read would never
    // report the end of the output.
    out_ = fds[0];
  }
  bool readSome() {
    std::array<char, 4096> buffer{};
    // Blocks until there is output; 0 means that every write end is closed.
    const ssize_t n = ::read(out_, buffer.data(), buffer.size());
    if (n <= 0) return false;
    output_.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string output_;
};

class QuitSave : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests that run side by side out of each other's folders.
    dataDir = fs::temp_directory_path() / ("morvalen-quit-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }
  std::string leaderboard() const {
    std::ifstream in(dataDir / "leaderboard.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The kill record went to the board once, as 0, and the run is listed.
  void expectTheRunOnTheBoard() const {
    const std::string board = leaderboard();
    // rfind from position 0 matches only at the very start, so the kill record has to be the first
    // line.
    EXPECT_EQ(board.rfind("morvalen_kills\t0\n", 0), 0u) << board;
    EXPECT_NE(board.find("\nrun\tmorvalen_kills\t"), std::string::npos) << board;
  }
  fs::path dataDir;
};

TEST_F(QuitSave, ClosingTheWindowMidRunSavesTheRunFirst) {
  Program program(dataDir, "run-quit.input", 100000);
  const Finished done = program.finish();
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_NE(done.output.find("quitting mid-run: saved 0 gold, 0 kills"), std::string::npos) << done.output;
  // The kill record was kept and sent once, as leaving the run does.
  expectTheRunOnTheBoard();
}

TEST_F(QuitSave, QuitSignalsMidRunSaveTheRunFirst) {
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(s);
    // Without this, the board left by the previous signal's run could satisfy the checks for this
    // one.
    fs::remove_all(dataDir);
    Program program(dataDir, "run-stay.input", 100000000);
    // The signal must arrive after the run has begun, or there would be no run to save.
    ASSERT_TRUE(program.waitFor("I run of"));
    program.signal(s);
    const Finished done = program.finish();
    EXPECT_EQ(done.exitCode, 0) << done.output;
    EXPECT_NE(done.output.find("quitting on signal " + std::to_string(s)), std::string::npos) << done.output;
    EXPECT_NE(done.output.find("quitting mid-run: saved"), std::string::npos) << done.output;
    expectTheRunOnTheBoard();
  }
}

// A logout that ends the X server before the programs: Xlib ends the
// process when its display goes, and the game saves on the way out.
TEST_F(QuitSave, ALostDisplaySavesBeforeTheProgramEnds) {
  if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb to lose";
  // Spreads the display over 200 to 699 by process id: 12345 gives :545, whose socket below ends
  // in X545.
  const std::string display = ":" + std::to_string(200 + getpid() % 500);
  const pid_t server = ::fork();
  if (server == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x800x24",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  // Waits at most about 2 seconds, 100 steps of 20 ms, for the server's socket.
  for (int i = 0; i < 100 && !fs::exists(socket); ++i) ::usleep(20000);
  if (!fs::exists(socket)) {
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    GTEST_SKIP() << "Xvfb did not start on " << display;
  }
  Program program(dataDir, display);
  // The result is checked only after the server is stopped, since a failing ASSERT here would
  // return and leave the server running.
  const bool running = program.waitFor("sprite frames registered");
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  ASSERT_TRUE(running);
  const Finished done = program.finish();
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_NE(done.output.find("quitting as the display went away; saving first"), std::string::npos)
      << done.output;
  EXPECT_TRUE(fs::exists(dataDir / "store.dat"));
}

TEST_F(QuitSave, ASecondProgramOnTheSameDataIsRefusedWithOneLine) {
  std::string error;
  // The lock is held until the test ends, so it is still taken while the program below tries to
  // start.
  const auto held = engine::DataLock::acquire(dataDir, std::chrono::milliseconds(0), &error);
  ASSERT_NE(held, nullptr) << error;
  std::string again;
  EXPECT_EQ(engine::DataLock::acquire(dataDir, std::chrono::milliseconds(0), &again), nullptr);
  EXPECT_NE(again.find("(process " + std::to_string(getpid()) + ")"), std::string::npos) << again;

  // The program waits a moment for the holder, then gives up.
  Program program(dataDir, "run-stay.input", 10);
  const Finished done = program.finish();
  EXPECT_EQ(done.exitCode, 1) << done.output;
  // Compares the whole output, stderr included, so any extra line fails the test despite
  // --verbose.
  EXPECT_EQ(done.output, "morvalen: another Morvalen (process " + std::to_string(getpid()) +
                             ") is using the data in " + dataDir.string() + "\n");
  EXPECT_FALSE(fs::exists(dataDir / "store.dat"));
}

}  // namespace
