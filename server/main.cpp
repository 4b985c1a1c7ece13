// morvalen-board: the shared board. "serve" answers HTTP/JSON (and can run
// replay workers beside it); "work" only replays queued runs; "init-db"
// creates the tables. The database is the only state: stop and start any of
// them at any time.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "server/Board.h"
#include "server/Config.h"
#include "server/HttpServer.h"
#include "server/Pg.h"
#include "server/Scratch.h"
#include "server/Worker.h"

namespace {
// Starts the board: reads the arguments, creates the tables, starts the worker threads, then
// serves HTTP or waits until told to stop. The flag gStop is shared by the signal handler, the
// workers and the server; the handler does nothing but set it, and the loops see it at their next
// look. The tables are created before a thread starts, whatever the mode, so workers and server
// find them in place. The workers are joined before the process returns its status.
std::atomic<bool> gStop{false};
void onSignal(int) { gStop.store(true); }

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "morvalen-board: %s\n", message.c_str());
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  const board::ParsedConfig parsed = board::parseBoardArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.help) {
    std::fputs(board::boardUsage().c_str(), stdout);
    return 0;
  }
  if (!parsed.config) return fail(parsed.error, 2);
  const board::BoardConfig& config = *parsed.config;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // With SIGPIPE ignored, writing to a connection the other side has closed returns an error
  // instead of ending the process.
  signal(SIGPIPE, SIG_IGN);

  {
    board::Pg db(config.database);
    if (!db.connected()) return fail("cannot reach the database: " + db.error(), 1);
    std::string error;
    if (!board::createSchema(db, &error)) return fail("cannot create the tables: " + error, 1);
  }
  if (parsed.mode == "init-db") return 0;

  std::vector<std::thread> workers;
  if (config.workers > 0) {
    std::string rules = config.rules;
    if (rules.empty()) {
      std::string error;
      rules = board::askRules(config.replayer, board::scratchRoot(config.scratch), &error);
      if (rules.empty()) return fail(error, 1);
    }
    std::string name = config.workerName;
    if (name.empty()) {
      char host[256] = "host";
      // The last byte is held back and stays zero, so the name is terminated even if gethostname
      // cuts it short.
      gethostname(host, sizeof host - 1);
      name = std::string(host) + ":" + std::to_string(getpid());
    }
    std::fprintf(stderr, "morvalen-board: %d worker(s) checking rules %s with %s\n", config.workers, rules.c_str(),
                 config.replayer.c_str());
    for (int i = 0; i < config.workers; ++i) {
      // With three workers and the name "host:12" the threads are "host:12/1" to "host:12/3"; a
      // single worker keeps the plain name.
      const std::string workerName = config.workers == 1 ? name : name + "/" + std::to_string(i + 1);
      // Captured by copy because rules and workerName go out of scope while the thread is still
      // running.
      workers.emplace_back([config, rules, workerName] {
        board::Worker worker(config, rules, workerName);
        worker.run(gStop);
      });
    }
  }

  int status = 0;
  if (parsed.mode == "serve") {
    board::Board board(config);
    std::string error;
    const bool ok = board::serveHttp(board, gStop, &error, [&config](int port) {
      std::fprintf(stderr, "morvalen-board: listening on http://%s:%d/\n", config.address.c_str(), port);
    });
    if (!ok) {
      std::fprintf(stderr, "morvalen-board: %s\n", error.c_str());
      status = 1;
      gStop.store(true);
    }
  } else {
    while (!gStop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Set again for a server that returned without a signal; otherwise the joins below would wait on
  // workers that were not told to stop.
  gStop.store(true);
  for (std::thread& t : workers) t.join();
  return status;
}
