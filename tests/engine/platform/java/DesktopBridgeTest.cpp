// The desktop Java bridge: look-ups by class, name and descriptor, native
// methods, the desktop activity's answers and its local leaderboard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"
#include "engine/platform/java/DesktopLeaderboard.h"
#include "engine/platform/java/JavaMethodDescriptor.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopJavaBridge;
using engine::JavaArgument;

const std::string kClass = "com/example/Activity";

// The native method is a plain function pointer that can't capture anything, so its count lives in
// a global. Tests that use it set it back to 0 first.
std::atomic<int> gNativeCalls{0};
void countingNative(void*, void*) {
  ++gNativeCalls;
}

// A folder for one test, named after it and removed with its contents at the end. It has to be
// created while a test is running, since the name comes from the current test.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("morvalen-java-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by a run that was cut short would otherwise be loaded as an existing board.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Collects log lines in memory in place of the normal output. The sink holds a pointer to this
// object, so the destructor must take it out before the lines are destroyed.
class QuietLog {
 public:
  QuietLog() {
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
      lines.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  ~QuietLog() { engine::setLogSink({}); }
  std::vector<std::string> lines;
};

TEST(JavaMethodDescriptor, ParsesWhatTheBridgesPass) {
  const auto d = engine::JavaMethodDescriptor::parse("(Ljava/lang/String;I)V");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->parameters().size(), 2u);
  // Arguments must match in type, order and number: string then int passes, the reverse or a
  // missing int does not.
  EXPECT_TRUE(d->accepts({std::string("id"), 5}));
  EXPECT_FALSE(d->accepts({5, std::string("id")}));
  EXPECT_FALSE(d->accepts({std::string("id")}));
  EXPECT_TRUE(engine::JavaMethodDescriptor::parse("()Z"));
  // In order: nothing at all, no parameter list, no return type, an int result, a long parameter,
  // a class other than String, a class name without its semicolon, and an unclosed list.
  for (const char* bad :
       {"", "V", "()", "()I", "(J)V", "(Ljava/lang/Object;)V", "(Ljava/lang/String)V", "(I"})
    EXPECT_FALSE(engine::JavaMethodDescriptor::parse(bad)) << bad;
}

TEST(DesktopJavaBridge, FindsMethodsOnlyByClassNameAndDescriptor) {
  QuietLog log;
  DesktopJavaBridge bridge;
  int calls = 0;
  std::vector<JavaArgument> seen;
  // The handler's false is its Java result, which a void call drops. The call below still returns
  // true, because that only says the method was found and run.
  ASSERT_TRUE(bridge.defineStaticMethod(kClass, "send", "(Ljava/lang/String;I)V", [&](const auto& args) {
    ++calls;
    seen = args;
    return false;
  }));
  ASSERT_TRUE(bridge.defineStaticMethod(kClass, "ready", "()Z", [](const auto&) { return true; }));

  EXPECT_TRUE(bridge.callStaticVoid(kClass, "send", "(Ljava/lang/String;I)V", {std::string("board"), 7}));
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<std::string>(seen[0]), "board");
  EXPECT_EQ(std::get<std::int32_t>(seen[1]), 7);

  // Each of these four calls differs from the working one in a single respect: the class, the
  // descriptor, the case of the name, or the order of the arguments.
  EXPECT_FALSE(
      bridge.callStaticVoid("com/example/Other", "send", "(Ljava/lang/String;I)V", {std::string("b"), 1}));
  EXPECT_FALSE(bridge.callStaticVoid(kClass, "send", "(Ljava/lang/String;)V", {std::string("b")}));
  EXPECT_FALSE(bridge.callStaticVoid(kClass, "Send", "(Ljava/lang/String;I)V", {std::string("b"), 1}));
  EXPECT_FALSE(bridge.callStaticVoid(kClass, "send", "(Ljava/lang/String;I)V", {1, std::string("b")}));
  EXPECT_EQ(calls, 1);  // nothing that did not fit was called

  // The optional keeps a method that answered false apart from one that could not be called, which
  // gives nullopt.
  EXPECT_EQ(bridge.callStaticBoolean(kClass, "ready", "()Z"), std::optional<bool>(true));
  EXPECT_EQ(bridge.callStaticBoolean(kClass, "ready", "()V"), std::nullopt);
  EXPECT_FALSE(bridge.callStaticVoid(kClass, "ready", "()Z"));  // a boolean method is not a void one
  EXPECT_EQ(bridge.callStaticBoolean(kClass, "missing", "()Z"), std::nullopt);
  // A descriptor that doesn't parse is refused at definition, so such a method can never be looked
  // up.
  EXPECT_FALSE(bridge.defineStaticMethod(kClass, "wide", "(J)V", [](const auto&) { return false; }));
}

TEST(DesktopJavaBridge, BindsOnlyDeclaredNativeMethods) {
  DesktopJavaBridge bridge;
  gNativeCalls = 0;
  // The order is declare, bind, call. Binding before the declaration fails and leaves nothing
  // behind to call.
  EXPECT_FALSE(bridge.bindNativeMethod(kClass, "ping", "()V", &countingNative));
  EXPECT_FALSE(bridge.callNativeMethod(kClass, "ping", "()V"));
  bridge.declareNativeMethod(kClass, "ping", "()V");
  EXPECT_FALSE(bridge.callNativeMethod(kClass, "ping", "()V"));  // declared, not bound
  EXPECT_TRUE(bridge.bindNativeMethod(kClass, "ping", "()V", &countingNative));
  // The same name with another descriptor is a different, undeclared method, and the failed
  // attempt leaves the earlier binding working.
  EXPECT_FALSE(bridge.bindNativeMethod(kClass, "ping", "(I)V", &countingNative));
  EXPECT_TRUE(bridge.callNativeMethod(kClass, "ping", "()V"));
  EXPECT_EQ(gNativeCalls, 1);
}

class DesktopActivityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument stands in for the message window: it records title and text joined by a
    // bar and reports that the window was shown.
    activity_ = engine::DesktopActivity::define(bridge_, kClass, dir_.path() / "board.txt",
                                                [this](const std::string& title, const std::string& text) {
                                                  windows_.push_back(title + "|" + text);
                                                  return true;
                                                });
  }
  // Members are destroyed in reverse order, so the activity and bridge go first, while the log is
  // still captured, and the folder is removed last.
  TempDir dir_;
  QuietLog log_;
  DesktopJavaBridge bridge_;
  std::shared_ptr<engine::DesktopActivity> activity_;
  std::vector<std::string> windows_;
};

TEST_F(DesktopActivityTest, AnswersAsADesktopGameWithoutNetworks) {
  // The login and invite questions are answered no, while the leaderboard connection and both ads
  // are answered yes.
  const std::pair<const char*, bool> answers[] = {
      {"isLoggedInToFacebook", false}, {"isAppInviteDialogCanShow", false},
      {"isConnectedToGms", true},      {"showImageAd", true},
      {"showVideoAd", true},
  };
  for (const auto& [name, answer] : answers)
    EXPECT_EQ(bridge_.callStaticBoolean(kClass, name, "()Z"), std::optional<bool>(answer)) << name;
  for (const char* name : {"loginToFacebook", "connectToGms", "requestLoadAds"})
    EXPECT_TRUE(bridge_.callStaticVoid(kClass, name, "()V")) << name;
  EXPECT_TRUE(bridge_.callStaticVoid(kClass, "showAppInviteDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
                                     {std::string("link"), std::string("picture")}));
}

TEST_F(DesktopActivityTest, LoginAttemptReportsFailureThroughTheNativeMethod) {
  gNativeCalls = 0;
  // Both outcomes raise the same counter, so a count of 1 means that one login attempt reports one
  // outcome and not two.
  ASSERT_TRUE(bridge_.bindNativeMethod(kClass, "loginToFacebookFailure", "()V", &countingNative));
  EXPECT_TRUE(bridge_.bindNativeMethod(kClass, "loginToFacebookSuccess", "()V", &countingNative));
  bridge_.callStaticVoid(kClass, "loginToFacebook", "()V");
  EXPECT_EQ(gNativeCalls, 1);
}

TEST_F(DesktopActivityTest, LeaderboardKeepsTheBestScoreAcrossLaunches) {
  const std::string sendScore = "(Ljava/lang/String;I)V";
  // Each call succeeds even when the score is lower than the best. After 12 and 30, the 7, the
  // second 30 and the -5 leave 30 in place.
  for (const int score : {12, 30, 7, 30, -5})
    EXPECT_TRUE(bridge_.callStaticVoid(kClass, "sendScoreToGmsLeaderboard", sendScore,
                                       {std::string("kills"), score}));
  bridge_.callStaticVoid(kClass, "sendScoreToGmsLeaderboard", sendScore, {std::string("other"), 3});
  EXPECT_EQ(activity_->leaderboard().best("kills"), 30);

  // The first board is still alive here, so the scores must have been written at each submit and
  // not when the board is destroyed.
  engine::DesktopLeaderboard reloaded(dir_.path() / "board.txt");
  EXPECT_EQ(reloaded.best("kills"), 30);
  EXPECT_EQ(reloaded.best("other"), 3);
  // An id without a score gives nullopt, which differs from a score of 0.
  EXPECT_EQ(reloaded.best("nobody"), std::nullopt);

  EXPECT_TRUE(
      bridge_.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")}));
  ASSERT_EQ(windows_.size(), 1u);
  // With more than one board stored, the window lists them all, although only one id was asked
  // for.
  EXPECT_EQ(windows_[0], "Leaderboard|Best scores\nkills: 30\nother: 3");
}

TEST_F(DesktopActivityTest, ShowingAnEmptyBoardSaysSo) {
  bridge_.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  ASSERT_EQ(windows_.size(), 1u);
  EXPECT_EQ(windows_[0], "Leaderboard|No scores yet.");
  bridge_.callStaticVoid(kClass, "sendScoreToGmsLeaderboard", "(Ljava/lang/String;I)V",
                         {std::string("kills"), 9});
  bridge_.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  // A single stored board uses the shorter text without its id.
  EXPECT_EQ(windows_.back(), "Leaderboard|Best score: 9");
}

TEST(DesktopLeaderboard, SkipsDamagedLinesAndKeepsACopyOfTheDamagedFile) {
  TempDir dir;
  QuietLog log;
  const fs::path file = dir.path() / "board.txt";
  // Only two entries survive. One line has no tab, one has letters in its number, one has an empty
  // id, and "41 " ends in a space, so kills stays at 40. The carriage return after -3 is accepted.
  const std::string damaged = "kills\t40\nbroken line\nother\tx12\n\t5\nkills\t41 \nlast\t-3\r\n";
  ASSERT_TRUE(engine::atomicWriteFile(file, damaged, nullptr));
  engine::DesktopLeaderboard board(file);
  EXPECT_EQ(board.best("kills"), 40);
  EXPECT_EQ(board.best("last"), -3);
  EXPECT_EQ(board.scores().size(), 2u);
  EXPECT_FALSE(log.lines.empty());

  // The first write after a damaged load keeps the original bytes beside the board, then saves the
  // good entries that were read along with the new score.
  EXPECT_TRUE(board.submit("kills", 50));
  EXPECT_EQ(engine::readFile(fs::path(file.string() + ".damaged")), damaged);
  engine::DesktopLeaderboard reloaded(file);
  EXPECT_EQ(reloaded.best("kills"), 50);
  EXPECT_EQ(reloaded.best("last"), -3);
}

// A board that cannot be read is moved aside before the first new score is
// written, never replaced by a file holding only that score.
TEST(DesktopLeaderboard, AnUnreadableBoardIsKeptAsideNotRewrittenWithOneScore) {
  TempDir dir;
  QuietLog log;
  const fs::path file = dir.path() / "board.txt";
  const std::string best = "kills\t90\n";
  // Too large to be a board: refused at its cap, read no further.
  std::string huge = best;
  // One byte over the limit, padded with newlines after a valid line, so size is the only reason
  // to refuse it.
  huge.resize(engine::DesktopLeaderboard::kMaxFileBytes + 1, '\n');
  ASSERT_TRUE(engine::atomicWriteFile(file, huge, nullptr));
  {
    engine::DesktopLeaderboard board(file);
    // Even the valid first line is not used: 90 is absent, and the 3 below becomes the best score.
    EXPECT_TRUE(board.scores().empty());
    EXPECT_TRUE(board.submit("kills", 3));
  }
  EXPECT_EQ(engine::readFile(fs::path(file.string() + ".damaged"), huge.size()), huge);
  EXPECT_EQ(engine::DesktopLeaderboard(file).best("kills"), 3);

  // A FIFO in its place neither hangs the start nor is written over.
  fs::remove(file);
  // Opening a FIFO for reading normally blocks until something opens it for writing, so a plain
  // open during loading would hang here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  {
    engine::DesktopLeaderboard board(file);
    EXPECT_TRUE(board.submit("kills", 4));
  }
  // The name ending in .damaged is already taken by the large file, so the FIFO gets a numbered
  // one and the earlier copy is kept.
  EXPECT_TRUE(fs::is_fifo(file.string() + ".damaged.2"));
  EXPECT_EQ(engine::DesktopLeaderboard(file).best("kills"), 4);
}

TEST(DesktopLeaderboard, AFileWithoutReadPermissionIsNeverReplaced) {
  // Permission bits don't stop root from reading, so the case can't be set up for that user.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  QuietLog log;
  const fs::path file = dir.path() / "board.txt";
  ASSERT_TRUE(engine::atomicWriteFile(file, "kills\t90\n", nullptr));
  // Renaming needs rights on the folder and not on the file, so an unreadable file can still be
  // moved aside.
  fs::permissions(file, fs::perms::none);
  engine::DesktopLeaderboard board(file);
  EXPECT_TRUE(board.submit("kills", 3));
  const fs::path aside(file.string() + ".damaged");
  // The moved file keeps its empty permissions, so they are opened up before its contents can be
  // compared.
  fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(engine::readFile(aside), "kills\t90\n");
}

TEST(DesktopLeaderboard, RefusesIdsThatWouldBreakTheFile) {
  TempDir dir;
  QuietLog log;
  engine::DesktopLeaderboard board(dir.path() / "board.txt");
  // A tab separates id from score and a newline ends the entry, so an id containing either would
  // read back as something else. An empty id is refused on loading too. Spaces are fine.
  EXPECT_FALSE(board.submit("", 1));
  EXPECT_FALSE(board.submit("a\tb", 1));
  EXPECT_FALSE(board.submit("a\nb", 1));
  EXPECT_TRUE(board.scores().empty());
  EXPECT_TRUE(board.submit("ok id", 1));
  EXPECT_EQ(engine::DesktopLeaderboard(dir.path() / "board.txt").best("ok id"), 1);
}

TEST(DesktopLeaderboard, AnUnwritableFolderKeepsTheScoreInMemory) {
  TempDir dir;
  QuietLog log;
  // A plain file where a folder is needed makes the write fail for every user, root included.
  ASSERT_TRUE(engine::atomicWriteFile(dir.path() / "plain-file", "x", nullptr));
  engine::DesktopLeaderboard board(dir.path() / "plain-file" / "board.txt");
  // The false result reports the failed save, yet the score still counts for as long as this board
  // lives.
  EXPECT_FALSE(board.submit("kills", 3));
  EXPECT_EQ(board.best("kills"), 3);
}

TEST(DesktopActivity, NoWindowWithoutARealDisplay) {
  EXPECT_FALSE(engine::DesktopActivity::showMessageWindow("Leaderboard", "Best scores"));
}

}  // namespace
