/*
 * Checks the board server's parts in isolation: reading recordings, names, tokens and claims,
 * judging a replay's result, settings, dates, the bounded child process and the scratch folder
 * sweep. The recording and verdict tests start from one recording text and a claim that agrees
 * with it, then change one thing per case so that a failure points at one rule. The child process
 * tests start a real program named by the environment variable FAKE_REPLAYER and work in a new
 * folder under /tmp. The sweep test forks and kills a process of its own to get a truly abandoned
 * folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/BoundedChild.h"
#include "server/Board.h"
#include "server/Config.h"
#include "server/Identity.h"
#include "server/Recording.h"
#include "server/Scratch.h"
#include "server/Verdict.h"

using namespace board;

namespace {
// The footer's values and seed 171 must stay equal to those in goodClaim() and summary(), or the
// cases that expect agreement fail. The doubled space before the 7 is deliberate input: the parsed
// floors must still be "7".
const std::string kGood =
    "morvalen-replay 1 seed 171 floors  7 version 0.1 rules r-1 commit abc\n"
    "# store none\n"
    "1 down 0 120 88\n"
    "1500 quit\n"
    "# end digest 76515e6c4d108948 outcome died floor 3 kills 7\n";

Claim goodClaim() {
  Claim c;
  c.seed = 171;
  c.outcome = "died";
  c.floor = 3;
  c.kills = 7;
  c.digest = "76515e6c4d108948";
  return c;
}

// `fields` is spliced in just before the closing brace, so it must be empty or begin with a comma.
// The plain line in front makes the judge find the JSON among other output.
std::string summary(const std::string& fields) {
  return "morvalen: ran 1500 frames headless\n{\"seed\": 171, \"outcome\": \"died\", \"floor\": 3, \"kills\": 7, "
         "\"digest\": \"76515e6c4d108948\"" +
         fields + "}\n";
}
}  // namespace

TEST(Recording, ReadsTheFirstLineAndTheFooter) {
  std::string error;
  const auto info = parseRecording(kGood, &error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->header.seed, 171u);
  EXPECT_EQ(info->header.floors, "7");
  EXPECT_EQ(info->header.rules, "r-1");
  EXPECT_EQ(info->header.commit, "abc");
  ASSERT_TRUE(info->footer);
  EXPECT_EQ(info->footer->digest, "76515e6c4d108948");
  EXPECT_EQ(info->footer->outcome, "died");
  EXPECT_EQ(info->footer->floor, 3);
  EXPECT_EQ(info->footer->kills, 7);
  // Without a footer the recording still reads; the worker rejects it.
  const auto bare = parseRecording("morvalen-replay 1 seed 1 floors ? version 0.1\n# store none\n9 quit\n", &error);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->footer);
  // The rules and commit words may be absent: this header ends after its version, which leaves the
  // rules empty instead of failing.
  EXPECT_TRUE(bare->header.rules.empty());
}

TEST(Recording, RefusesWhatIsNotARecording) {
  // The header cases come first, then the footer ones. Seed 2147483648 is one past the largest
  // signed 32-bit value. A malformed footer refuses the whole recording, unlike a missing one,
  // which the test above accepts.
  const char* bad[] = {
      "",
      "hello\nworld\n",
      "morvalen-replay\n",
      "morvalen-replay 1 seed -1 floors 7 version 0.1\nx\n",
      "morvalen-replay 1 seed 2147483648 floors 7 version 0.1\nx\n",
      "morvalen-replay 1 seed 5 floors 7\nx\n",
      "morvalen-replay 1 seed 5 floors 7 version\nx\n",
      "morvalen-replay 1 seed 5 floors 7 version 1\n# end digest XYZ outcome died floor 1 kills 1\n",
      "morvalen-replay 1 seed 5 floors 7 version 1\n# end digest ab outcome won floor 1 kills 1\n",
      "morvalen-replay 1 seed 5 floors 7 version 1\n# end digest ab outcome died floor 1\n",
      "morvalen-replay 1 seed 5 floors 7 version 1\n# end digest ab outcome died floor 1 kills -3\n",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(parseRecording(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string withNul = kGood;
  // Index 20 is the second "e" of "seed". The string keeps its full length, so the parser is
  // handed the bytes after the NUL as well.
  withNul[20] = '\0';
  // Passing no error string is allowed, even on the path that would have filled it in.
  EXPECT_FALSE(parseRecording(withNul, nullptr));
}

TEST(Identity, NamesAreCheckedForWhatTheyShow) {
  // The names with NULs or repeated letters are built with an explicit length, since a literal
  // would end at its first NUL. Twenty-four ASCII letters pass and 25 do not. The byte escapes
  // cover control and direction characters that are valid UTF-8 as well as sequences that are not:
  // overlong, surrogate or cut short.
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"Alice", true},
      {"Zoë the Swift", true},
      {"ゾンビ狩り", true},
      {std::string(24, 'a'), true},
      {std::string(25, 'a'), false},
      {std::string(8, '\0'), false},
      {"", false},
      {" Alice", false},
      {"Alice ", false},
      {"tab\there", false},
      {"bell\x07", false},
      {"del\x7f", false},
      {"c1\xc2\x85", false},          // NEXT LINE
      {"rtl\xe2\x80\xae", false},     // RIGHT-TO-LEFT OVERRIDE
      {"bad\xff", false},
      {"over\xc0\xaf", false},        // overlong '/'
      {"surrogate\xed\xa0\x80", false},
      {"cut\xe3\x82", false},
  };
  // nameProblem() gives back something only when it objects, so its negation is compared with
  // `ok`.
  for (const Case& c : cases) EXPECT_EQ(!nameProblem(c.name), c.ok) << c.name;
}

TEST(Identity, TokensAreRandomAndOnlyTheirHashIsKept) {
  const std::string a = newToken(), b = newToken();
  EXPECT_TRUE(wellFormedToken(a));
  EXPECT_NE(a, b);
  // Hashing must be repeatable, or a token shown later could not be matched with the hash that was
  // kept.
  EXPECT_EQ(tokenHash(a), tokenHash(a));
  EXPECT_NE(tokenHash(a), a);
  // The published SHA-256 example for "abc" pins the algorithm and the lowercase hex output.
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_FALSE(wellFormedToken(a.substr(1)));
  // This one tests the alphabet, as G is no hex digit; the line above tests the length by dropping
  // one character.
  EXPECT_FALSE(wellFormedToken(std::string(64, 'G')));
}

TEST(Verdict, ClaimsAreReadStrictly) {
  std::string error;
  // The extra "gold" key is tolerated, and a digest may be shorter than 16 digits.
  const auto c = parseClaim(R"({"seed":171,"outcome":"died","floor":3,"kills":7,"gold":9,"digest":"ab12"})", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->kills, 7);
  // After the array, which is no object at all, each text breaks one rule: no seed, a fractional
  // seed, an unknown outcome, floor 300, kills as a string, an uppercase digest.
  for (const char* bad : {R"([])", R"({"outcome":"died","floor":3,"kills":7,"digest":"ab"})",
                          R"({"seed":1.5,"outcome":"died","floor":3,"kills":7,"digest":"ab"})",
                          R"({"seed":1,"outcome":"won","floor":3,"kills":7,"digest":"ab"})",
                          R"({"seed":1,"outcome":"died","floor":300,"kills":7,"digest":"ab"})",
                          R"({"seed":1,"outcome":"died","floor":3,"kills":"7","digest":"ab"})",
                          R"({"seed":1,"outcome":"died","floor":3,"kills":7,"digest":"AB"})"})
    EXPECT_FALSE(parseClaim(bad, &error)) << bad;
}

TEST(Verdict, PrecheckComparesTheClaimWithTheRecordingsOwnLines) {
  const auto info = parseRecording(kGood, nullptr);
  ASSERT_TRUE(info);
  // An empty result means no objection was found, not that the claim is verified; precheck()
  // returns a verdict only to reject.
  EXPECT_FALSE(precheck(goodClaim(), *info, "r-1"));
  struct Case {
    const char* reason;
    Claim claim;
    std::string rules;
  };
  Claim seed = goodClaim(), kills = goodClaim(), floor = goodClaim(), outcome = goodClaim(), digest = goodClaim();
  seed.seed = 5;
  kills.kills = 8;
  floor.floor = 4;
  outcome.outcome = "target";
  digest.digest = "ff";
  // The rules case keeps the good claim and changes the server's side instead: "r-2" against the
  // recording's "r-1".
  const Case cases[] = {{"rules:", goodClaim(), "r-2"}, {"seed:", seed, "r-1"},       {"kills:", kills, "r-1"},
                        {"floor:", floor, "r-1"},        {"outcome:", outcome, "r-1"}, {"digest:", digest, "r-1"}};
  for (const Case& c : cases) {
    const auto v = precheck(c.claim, *info, c.rules);
    ASSERT_TRUE(v) << c.reason;
    EXPECT_FALSE(v->verified);
    // rfind with position 0 can match only at the very start, so this is a starts-with test that
    // leaves the rest of the wording free.
    EXPECT_EQ(v->reason.rfind(c.reason, 0), 0u) << v->reason;
  }
}

TEST(Verdict, JudgesWhatTheReplayPrinted) {
  const auto info = parseRecording(kGood, nullptr);
  ASSERT_TRUE(info);
  // `end` keeps its default, which these cases need to stand for a normal exit.
  auto exited = [](int status, std::string out) {
    ReplayRun r;
    r.status = status;
    r.output = std::move(out);
    return r;
  };
  // The summary may omit "rules" and "replay_digest_ok"; when present they must agree, as the
  // "r-0" and false cases below show.
  EXPECT_TRUE(judgeReplay(goodClaim(), *info, "r-1", exited(0, summary(""))).verified);
  EXPECT_TRUE(judgeReplay(goodClaim(), *info, "r-1", exited(0, summary(R"(, "rules": "r-1", "replay_digest_ok": true)")))
                  .verified);
  ReplayRun timedOut, signalled, spew;
  timedOut.end = ReplayRun::End::TimedOut;
  signalled.end = ReplayRun::End::Signalled;
  // For a signalled run `status` holds the signal number, which the expected reason repeats.
  signalled.status = 11;
  spew.end = ReplayRun::End::OutputTooLarge;
  // Exit codes 3 and 4 are mapped to rules and digest without reading any output; another failing
  // code blames the replay itself. With code 0 the summary decides. The case with a null seed also
  // differs in outcome, floor and kills, so it pins that the seed is reported first.
  struct Case {
    const char* reason;
    ReplayRun run;
  } cases[] = {
      {"rules:", exited(3, "")},
      {"digest:", exited(4, "")},
      {"replay:", exited(1, "")},
      {"replay:", exited(0, "no summary\n")},
      {"rules:", exited(0, summary(R"(, "rules": "r-0")"))},
      {"digest:", exited(0, summary(R"(, "replay_digest_ok": false)"))},
      {"kills:", exited(0, "{\"seed\": 171, \"outcome\": \"died\", \"floor\": 3, \"kills\": 6, \"digest\": "
                           "\"76515e6c4d108948\"}\n")},
      {"seed:", exited(0, "{\"seed\": null, \"outcome\": \"running\", \"floor\": 0, \"kills\": 0}\n")},
      {"digest:", exited(0, "{\"seed\": 171, \"outcome\": \"died\", \"floor\": 3, \"kills\": 7, \"digest\": \"00\"}\n")},
      {"replay: took longer", timedOut},
      {"replay: the game stopped on signal 11", signalled},
      {"replay: printed more", spew},
  };
  for (const Case& c : cases) {
    const Verdict v = judgeReplay(goodClaim(), *info, "r-1", c.run);
    EXPECT_FALSE(v.verified) << c.reason;
    EXPECT_EQ(v.reason.rfind(c.reason, 0), 0u) << "wanted " << c.reason << ", got " << v.reason;
  }
}

TEST(Config, FileThenOptionsAndLoopbackByDefault) {
  BoardConfig c;
  // The loopback address accepts connections from this machine only, so reaching the board from
  // elsewhere takes an explicit setting.
  EXPECT_EQ(c.address, "127.0.0.1");
  std::string error;
  ASSERT_TRUE(applyConfigText("# a board\nport = 18731\n  threads=2  # two\n\nmax-recording-kb = 64\n", c, &error))
      << error;
  EXPECT_EQ(c.port, 18731);
  EXPECT_EQ(c.threads, 2);
  // The setting is in KB and the field in bytes: 64 becomes 65536.
  EXPECT_EQ(c.maxRecordingBytes, 64u * 1024);
  // Refused here are hex notation, ports outside the 16-bit range, a replay memory of 10 MB, an
  // unknown key, a line without "=" and zero threads.
  for (const char* bad : {"port = 0x10", "port = 70000", "port = -1", "replay-memory-mb = 10", "colour = red", "just words", "threads = 0"}) {
    BoardConfig d;
    EXPECT_FALSE(applyConfigText(bad, d, &error)) << bad;
  }
  const ParsedConfig p = parseBoardArgs({"work", "--replayer", "/bin/true", "--port", "18732"});
  ASSERT_TRUE(p.config) << p.error;
  EXPECT_EQ(p.mode, "work");
  // Work mode gets one worker without being asked for any.
  EXPECT_EQ(p.config->workers, 1);
  EXPECT_EQ(p.config->port, 18732);
  EXPECT_FALSE(parseBoardArgs({"work"}).config);  // a worker needs a replayer
  EXPECT_FALSE(parseBoardArgs({"dance"}).config);
  EXPECT_FALSE(parseBoardArgs({"serve", "--port"}).config);
}

TEST(Board, DaysAreRealDates) {
  Day d;
  EXPECT_TRUE(parseDay("2028-02-29", d));
  EXPECT_EQ(d.text(), "2028-02-29");
  // 2027 is no leap year, so its 29 February fails where 2028's passes. Field widths are fixed,
  // and trailing text is refused.
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-01", "27-01-01", "2027-01-01x", "2027-01-00", ""})
    EXPECT_FALSE(parseDay(bad, d)) << bad;
  // The ampersands written by the escaping must not be escaped again: "<" becomes "&lt;", never
  // "&amp;lt;".
  EXPECT_EQ(htmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

class BoundedChildTest : public ::testing::Test {
 protected:
  // getenv returns null for an unset variable, and a std::string must not be built from null;
  // SetUp() turns the empty value into a readable failure.
  std::string fake = std::getenv("FAKE_REPLAYER") ? std::getenv("FAKE_REPLAYER") : "";
  std::string dir;
  void SetUp() override {
    ASSERT_FALSE(fake.empty()) << "FAKE_REPLAYER names the fake replayer";
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, copied to
    // `dir` only afterwards.
    char pattern[] = "/tmp/bounded-child-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // `extra` becomes a line of its own before the footer; the tests use it to tell the fake
  // replayer how to behave. Each call overwrites the same file, so a recording lasts only until
  // the next call.
  std::string recording(const std::string& extra) {
    const std::string path = dir + "/r.replay";
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "morvalen-replay 1 seed 3 floors 7 version x rules fake-1 commit u\n# store none\n%s\n"
                    "# end digest ab outcome died floor 1 kills 2\n", extra.c_str());
    std::fclose(f);
    return path;
  }
  ReplayRun run(const std::string& extra, ChildLimits limits = {}) {
    return runBounded({fake, "--headless", "--replay", recording(extra), "--json", "--digest"}, {}, limits);
  }
};

TEST_F(BoundedChildTest, PassesTheArgumentsAsTheyAreWithoutAShell) {
  const ReplayRun r = runBounded({fake, "--version"}, {}, {});
  EXPECT_EQ(r.end, ReplayRun::End::Exited);
  EXPECT_EQ(r.output, "morvalen 0.0-fake rules fake-1 commit unknown\n");
  // A file name with shell syntax is one argument, not a command.
  const std::string odd = dir + "/a;touch " + dir + "/pwned";
  const ReplayRun s = runBounded({fake, "--headless", "--replay", odd}, {}, {});
  EXPECT_EQ(s.end, ReplayRun::End::Exited);
  EXPECT_EQ(s.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
  // A program that cannot be started has an end of its own, so it is not mistaken for one that ran
  // and failed.
  const ReplayRun missing = runBounded({dir + "/no-such-program"}, {}, {});
  EXPECT_EQ(missing.end, ReplayRun::End::CouldNotStart);
}

TEST_F(BoundedChildTest, EnforcesItsLimits) {
  const ReplayRun ok = run("# fake sleep-ms 10");
  EXPECT_EQ(ok.end, ReplayRun::End::Exited);
  // The 2 kills come from the footer that recording() writes, which shows the child's output was
  // captured.
  EXPECT_NE(ok.output.find("\"kills\": 2"), std::string::npos);
  ChildLimits quick;
  quick.wallTime = std::chrono::milliseconds(300);
  EXPECT_EQ(run("# fake hang", quick).end, ReplayRun::End::TimedOut);
  EXPECT_EQ(run("# fake spew").end, ReplayRun::End::OutputTooLarge);
  const ReplayRun crash = run("# fake crash");
  EXPECT_EQ(crash.end, ReplayRun::End::Signalled);
  EXPECT_EQ(crash.status, SIGABRT);
  ChildLimits small;
  // Shifting by 20 turns MiB into bytes: 256 MiB is 268435456.
  small.addressSpaceBytes = 256u << 20;
  const ReplayRun memory = run("# fake memory", small);
  // How a program dies when memory runs out is not fixed: it may exit with an error or be
  // signalled. Only a clean exit with 0 would mean the limit did not hold.
  EXPECT_TRUE(memory.end != ReplayRun::End::Exited || memory.status != 0);
  // The child's own exit code comes through unchanged; judgeReplay() relies on 4 to blame the
  // digest.
  EXPECT_EQ(run("# fake events-changed").status, 4);
}

// A worker SIGKILLed mid-replay leaves its scratch folder; the next worker
// sweeps it, and nothing else: not a live worker's, not what a link points
// to, not a folder of another name or one still being made.
TEST(ScratchFolder, TheSweepRemovesOnlyTheFoldersOfKilledWorkers) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/scratch-sweep-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const fs::path base = pattern;
  const fs::path root = base / "root";
  const fs::path outside = base / "outside";
  fs::create_directories(root);
  fs::create_directories(outside / "dir");
  std::FILE* keep = std::fopen((outside / "keep.txt").c_str(), "w");
  std::fputs("mine", keep);
  std::fclose(keep);
  const std::string prefix = ScratchFolder::kWorkerPrefix;

  // A worker killed with its folder in use: a replay file and a link out.
  int pipeFds[2];
  // The child's folder gets a name the parent cannot predict, so the child sends it back through
  // this pipe.
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ScratchFolder dying(root, prefix);
    std::FILE* f = std::fopen((dying.path() / "run.replay").c_str(), "w");
    if (f) std::fclose(f);
    fs::create_symlink(outside / "keep.txt", dying.path() / "link");
    const std::string path = dying.path().string();
    // Leaving with 3 after a failed write is a normal exit, so the parent's WIFSIGNALED check
    // catches it.
    if (write(pipeFds[1], path.data(), path.size()) < 0) _exit(3);
    // SIGKILL cannot be handled, so the destructor of `dying` never runs and the folder stays
    // behind.
    raise(SIGKILL);
  }
  // With its own write end open, the parent's read would block for ever if the child died before
  // writing.
  close(pipeFds[1]);
  char buffer[512] = {};
  const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
  close(pipeFds[0]);
  int status = 0;
  // Reaping the child first ensures it is dead before the sweep judges its folder.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(got, 0);
  const fs::path killed = std::string(buffer, static_cast<std::size_t>(got));
  ASSERT_TRUE(fs::exists(killed / "run.replay"));

  // Kept in scope across both sweeps, this stands for a worker still running.
  const ScratchFolder live(root, prefix);
  ASSERT_FALSE(live.path().empty());
  // A link by a worker folder's name, to a folder that looks abandoned.
  std::FILE* lock = std::fopen((outside / "dir" / ScratchFolder::kLockName).c_str(), "w");
  std::fclose(lock);
  // The target holds a lock file nobody has locked, so a sweep that followed the link would take
  // it for a dead worker's folder.
  fs::create_symlink(outside / "dir", root / (prefix + "Linked"));
  // A folder whose lock file is a link; one being made (no lock yet); other names.
  fs::create_directories(root / (prefix + "LockLn"));
  fs::create_symlink(outside / "keep.txt", root / (prefix + "LockLn") / ScratchFolder::kLockName);
  fs::create_directories(root / (prefix + "Fresh1"));
  // The suffix has eight characters, while the other folders made here by hand with this prefix
  // have six.
  fs::create_directories(root / (prefix + "toolong7"));
  fs::create_directories(root / "someone-elses-abcdef");
  // Killed between making its folder and locking it, long ago.
  fs::create_directories(root / (prefix + "Old123"));
  // Age is what separates this folder from "Fresh1": neither has a lock file, but an hour-old one
  // can no longer be a worker just starting.
  fs::last_write_time(root / (prefix + "Old123"), fs::file_time_type::clock::now() - std::chrono::hours(1));

  // The two are the killed child's folder and "Old123".
  EXPECT_EQ(ScratchFolder::sweep(root, prefix), 2);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(root / (prefix + "Old123")));
  EXPECT_TRUE(fs::is_directory(live.path()));
  EXPECT_TRUE(fs::is_symlink(root / (prefix + "Linked")));
  EXPECT_TRUE(fs::exists(outside / "dir" / ScratchFolder::kLockName));
  // Two links lead to this file, one inside the removed folder and one posing as a lock file;
  // neither may cost the file itself.
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  for (const char* name : {"LockLn", "Fresh1", "toolong7"}) EXPECT_TRUE(fs::is_directory(root / (prefix + name))) << name;
  EXPECT_TRUE(fs::is_directory(root / "someone-elses-abcdef"));
  // Swept again: nothing more goes.
  EXPECT_EQ(ScratchFolder::sweep(root, prefix), 0);
  fs::remove_all(base);
}
