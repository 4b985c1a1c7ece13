#pragma once
// A replay worker: takes the oldest queued run with FOR UPDATE SKIP LOCKED,
// replays it in a bounded child process and writes the verdict, all in one
// transaction. The row stays locked while it replays: if the worker dies,
// its connection goes, the transaction rolls back and the run is queued
// again for the next worker. Any number of workers on any number of
// machines share one database this way.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "server/BoundedChild.h"
#include "server/Config.h"
#include "server/Pg.h"

namespace board {

class ScratchFolder;

// The prefix of the scratch folder "<replayer> --version" runs in.
constexpr const char* kVersionPrefix = "morvalen-board-version-";

// The rules identifier of "<replayer> --version" ("morvalen <version> rules
// <id> commit <commit>"), run in a scratch folder under `scratch`; empty and
// why when it says none.
std::string askRules(const std::string& replayer, const std::filesystem::path& scratch, std::string* error);

class Worker {
 public:
  Worker(const BoardConfig& config, std::string rules, std::string name);
  ~Worker();

  // One job: true when a run was checked, false when the queue was empty or
  // the database failed (then *error says why).
  bool checkOne(Pg& db, std::string* error);
  // Checks until stop is set, waiting for news of submissions in between.
  void run(const std::atomic<bool>& stop);

  const std::string& name() const { return name_; }

 private:
  ReplayRun replay(const std::string& recording);

  BoardConfig config_;
  std::string rules_;
  std::string name_;
  // Made at start, after the sweep of killed workers' folders.
  std::unique_ptr<ScratchFolder> scratch_;
};

}  // namespace board
