/*
 * Takes queued runs from the database, judges them and stores the result. The run loop owns a
 * connection and calls checkOne, which locks one row, rebuilds the claim from its columns, parses
 * the recording and makes the early checks; only when those pass does replay write the recording
 * to the scratch folder and start the game. The verdict and a check record are committed together.
 * If the database fails or the game cannot start, the transaction is rolled back and the run stays
 * queued. askRules obtains the rules identifier that a Worker can be built with.
 */
#include "server/Worker.h"

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/Recording.h"
#include "server/Scratch.h"
#include "server/Verdict.h"

namespace board {
namespace {

// HOME and TMPDIR point into the scratch folder, so what the game writes there goes when the
// folder is removed. The dummy and null drivers let it run on a machine without a display or sound
// device.
std::vector<std::string> childEnvironment(const std::filesystem::path& scratch) {
  std::vector<std::string> env = {
      "PATH=/usr/bin:/bin", "HOME=" + scratch.string(),  "TMPDIR=" + scratch.string(),
      "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null",
  };
  // What a sanitizer build or a moved asset pack needs to run at all.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "MORVALEN_ASSETS"})
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  return env;
}

}  // namespace

std::string askRules(const std::string& replayer, const std::filesystem::path& scratch, std::string* error) {
  const ScratchFolder dir(scratch, kVersionPrefix);
  if (dir.path().empty()) {
    if (error) *error = "cannot make a scratch folder in " + scratch.string();
    return {};
  }
  ChildLimits limits;
  limits.wallTime = std::chrono::seconds(20);
  limits.addressSpaceBytes = 0;  // the configured program itself, not a recording
  const ReplayRun r = runBounded({replayer, "--version"}, childEnvironment(dir.path()), limits);
  if (r.end != ReplayRun::End::Exited || r.status != 0) {
    if (error) *error = "\"" + replayer + " --version\" did not answer (set the setting rules to say which rules to accept)";
    return {};
  }
  std::istringstream words(r.output);
  std::string program, version, rulesWord, rules;
  // For "morvalen 1.2 rules abc commit f00" the third word is "rules" and the fourth, "abc", is
  // the answer. Output with fewer words leaves the later strings empty and fails the test below.
  words >> program >> version >> rulesWord >> rules;
  if (rulesWord != "rules" || rules.empty()) {
    if (error) *error = "\"" + replayer + " --version\" names no rules";
    return {};
  }
  return rules;
}

Worker::Worker(const BoardConfig& config, std::string rules, std::string name)
    : config_(config), rules_(std::move(rules)), name_(std::move(name)) {
  // What workers killed mid-replay left behind (theirs only: a live
  // worker's folder is locked).
  const std::filesystem::path root = scratchRoot(config_.scratch);
  // Both prefixes are swept because a process can also be killed while askRules is waiting for its
  // answer. The sweep comes before this worker makes its own folder.
  const int swept = ScratchFolder::sweep(root, ScratchFolder::kWorkerPrefix) + ScratchFolder::sweep(root, kVersionPrefix);
  if (swept > 0)
    std::fprintf(stderr, "morvalen-board: %s removed %d scratch folder(s) of killed workers in %s\n", name_.c_str(),
                 swept, root.string().c_str());
  scratch_ = std::make_unique<ScratchFolder>(root, ScratchFolder::kWorkerPrefix);
}

Worker::~Worker() = default;

ReplayRun Worker::replay(const std::string& recording) {
  ReplayRun failed;
  failed.end = ReplayRun::End::CouldNotStart;
  if (scratch_->path().empty()) return failed;
  const std::filesystem::path file = scratch_->path() / "run.replay";
  {
    // The inner scope closes the stream, and so flushes what is still buffered, before the game is
    // started and opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << recording;
    if (!out) return failed;
  }
  ChildLimits limits;
  limits.wallTime = std::chrono::seconds(config_.replaySeconds);
  // Shifting by 20 turns mebibytes into bytes: 512 becomes 536870912. The cast comes first so that
  // the shift is done in size_t.
  limits.addressSpaceBytes = static_cast<std::size_t>(config_.replayMemoryMb) << 20;
  const std::vector<std::string> argv = {config_.replayer, "--headless", "--replay", file.string(), "--json",
                                         "--digest"};
  ReplayRun r = runBounded(argv, childEnvironment(scratch_->path()), limits);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  return r;
}

bool Worker::checkOne(Pg& db, std::string* error) {
  auto failed = [&](const std::string& why) {
    if (error) *error = why;
    db.exec("ROLLBACK");
    return false;
  };
  // Cleared first because false has two meanings: with an empty error the queue had nothing to
  // take, with a text something failed. The run loop relies on this to choose between waiting for
  // a notice and logging.
  if (error) error->clear();
  if (!db.ensure()) return failed("the database cannot be reached: " + db.error());
  if (!db.exec("BEGIN").ok()) return failed(db.error());
  PgResult job = db.exec(
      "SELECT id, seed, outcome, floor, kills, gold, digest, recording FROM board_runs WHERE status = 'queued' "
      "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
  if (!job.ok()) return failed(job.error());
  if (job.rows() == 0) {
    // Ends the transaction opened above, so the connection does not sit inside it while the worker
    // waits for new runs.
    db.exec("ROLLBACK");
    return false;
  }
  const std::string id = job.get(0, 0);
  Claim claim;
  claim.seed = static_cast<std::uint32_t>(job.getInt(0, 1));
  claim.outcome = job.get(0, 2);
  claim.floor = static_cast<int>(job.getInt(0, 3));
  claim.kills = static_cast<int>(job.getInt(0, 4));
  claim.gold = static_cast<int>(job.getInt(0, 5));
  claim.digest = job.get(0, 6);
  const std::string recording = job.get(0, 7);
  std::fprintf(stderr, "morvalen-board: %s checking run %s\n", name_.c_str(), id.c_str());

  const auto started = std::chrono::steady_clock::now();
  std::string why;
  Verdict verdict;
  // A recording that cannot be parsed is a rejection, stored like any other, and not a failure of
  // the worker; otherwise the run would stay queued and be picked again.
  const std::optional<RecordingInfo> info = parseRecording(recording, &why);
  if (!info) {
    verdict = Verdict{false, "recording: " + why};
  } else if (auto early = precheck(claim, *info, rules_)) {
    verdict = *early;
  } else {
    const ReplayRun r = replay(recording);
    // The game would not start: that is this machine's fault, not the run's.
    if (r.end == ReplayRun::End::CouldNotStart)
      return failed("the replayer " + config_.replayer + " could not be started");
    verdict = judgeReplay(claim, *info, rules_, r);
  }
  // The time includes parsing and the early checks, so a run rejected without a replay still gets
  // a figure, usually a small one.
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  PgResult done = db.exec(
      "UPDATE board_runs SET status = $2, reason = $3, checked_at = now(), checked_by = $4 WHERE id = $1",
      {id, verdict.verified ? "verified" : "rejected", verdict.verified ? Param{} : Param{verdict.reason}, name_});
  if (!done.ok()) return failed(done.error());
  // Written in the same transaction as the update above, so a run does not change status without
  // its check record, nor the other way round.
  PgResult check = db.exec(
      "INSERT INTO board_checks (run_id, worker, verified, reason, replay_ms) VALUES ($1, $2, $3::boolean, $4, $5)",
      {id, name_, verdict.verified ? "true" : "false", verdict.verified ? Param{} : Param{verdict.reason},
       std::to_string(ms)});
  if (!check.ok()) return failed(check.error());
  if (!db.exec("COMMIT").ok()) return failed(db.error());
  std::fprintf(stderr, "morvalen-board: %s run %s %s%s%s\n", name_.c_str(), id.c_str(),
               verdict.verified ? "verified" : "rejected", verdict.verified ? "" : ": ", verdict.reason.c_str());
  return true;
}

void Worker::run(const std::atomic<bool>& stop) {
  Pg db(config_.database);
  bool listening = false;
  // The flag is read between jobs, so a stop request waits for a check already under way to
  // finish.
  while (!stop.load()) {
    if (!db.connected()) listening = false;  // a new connection listens anew
    if (!db.ensure()) {
      listening = false;
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    if (!listening) {
      // A replay holds its row's lock for as long as it runs; a worker that
      // hangs beyond that lets go of it.
      db.exec("SELECT set_config('idle_in_transaction_session_timeout', $1, false)",
              {std::to_string((config_.replaySeconds + 30) * 1000)});
      // Listening starts before the queue is looked at, so a run submitted just after an empty
      // look still sends its notice to this connection.
      listening = db.exec("LISTEN board_queue").ok();
    }
    std::string error;
    // After a finished run the next is tried at once, so a backlog is worked through without
    // waiting.
    if (checkOne(db, &error)) continue;
    if (!error.empty()) {
      std::fprintf(stderr, "morvalen-board: %s: %s\n", name_.c_str(), error.c_str());
      std::this_thread::sleep_for(std::chrono::seconds(1));
      continue;
    }
    // Queue empty: sleep until a submission's notice, or a second at most
    // (a run put back by a worker that died sends none).
    pollfd p{PQsocket(db.raw()), POLLIN, 0};
    poll(&p, 1, 1000);
    PQconsumeInput(db.raw());
    while (PGnotify* n = PQnotifies(db.raw())) PQfreemem(n);
  }
}

}  // namespace board
