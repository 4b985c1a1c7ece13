#include "game/online/SharedBoardClient.h"

#include <nlohmann/json.hpp>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"

namespace vexlo::online {
namespace {

using plugin_Morvalen::SharedBoardList;
using plugin_Morvalen::SharedBoardRow;
using nlohmann::json;

int slot(plugin_Morvalen::SharedBoardSource::Board board) {
  return board == plugin_Morvalen::SharedBoardSource::Board::Daily ? 0 : 1;
}

}  // namespace

SharedBoardClient::SharedBoardClient(std::string server, std::unique_ptr<Transport> transport,
                                     std::filesystem::path folder, std::string program)
    : server_(std::move(server)), transport_(std::move(transport)), folder_(std::move(folder)),
      program_(std::move(program)) {}

SharedBoardClient::~SharedBoardClient() {
  alive_.reset();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void SharedBoardClient::run(std::function<void()> job) {
  // Joined when the client goes (a fetch takes 30 s at most).
  std::lock_guard lock(mutex_);
  threads_.emplace_back(std::move(job));
}

SharedBoardList SharedBoardClient::parseList(const HttpReply& reply) {
  SharedBoardList list;
  list.state = SharedBoardList::State::Failed;
  if (!reply.reached) {
    list.error = "No answer from the server.";
    return list;
  }
  const json j = json::parse(reply.body, nullptr, false);
  if (reply.status != 200 || !j.is_object() || !j.contains("runs") || !j["runs"].is_array()) {
    list.error = "The server answered " + std::to_string(reply.status) + ".";
    return list;
  }
  for (const json& r : j["runs"]) {
    if (!r.is_object()) continue;
    SharedBoardRow row;
    row.id = r.value("id", 0LL);
    row.name = r.value("name", std::string());
    row.kills = r.value("kills", 0);
    row.floor = r.value("floor", 0);
    row.outcome = r.value("outcome", std::string());
    row.day = r.value("day", std::string());
    row.verified = r.value("verified", false);
    // Names arrive checked, but this is the game's screen: no control characters.
    for (char& c : row.name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (row.id > 0) list.rows.push_back(std::move(row));
  }
  list.state = SharedBoardList::State::Ready;
  return list;
}

void SharedBoardClient::request(Board board) {
  {
    std::lock_guard lock(mutex_);
    lists_[slot(board)] = std::make_shared<SharedBoardList>();  // Loading
  }
  if (!transport_) {
    auto failed = std::make_shared<SharedBoardList>();
    failed->state = SharedBoardList::State::Failed;
    failed->error = "This build cannot reach a server.";
    std::lock_guard lock(mutex_);
    lists_[slot(board)] = failed;
    return;
  }
  const std::string url = server_ + (board == Board::Daily ? "/api/top/daily?limit=50" : "/api/top/all?limit=50");
  if (transport_->asyncOnly()) {
    // The browser: the answer comes on a later turn of the page's loop.
    transport_->getAsync(url, [this, board, alive = std::weak_ptr<bool>(alive_)](HttpReply reply) {
      if (alive.expired()) return;
      auto list = std::make_shared<SharedBoardList>(parseList(reply));
      std::lock_guard lock(mutex_);
      lists_[slot(board)] = list;
    });
    return;
  }
  run([this, board, url, transport = transport_] {
    auto list = std::make_shared<SharedBoardList>(parseList(transport->get(url)));
    std::lock_guard lock(mutex_);
    lists_[slot(board)] = list;
  });
}

std::shared_ptr<const SharedBoardList> SharedBoardClient::latest(Board board) const {
  std::lock_guard lock(mutex_);
  return lists_[slot(board)];
}

bool SharedBoardClient::watch(long long runId) {
#ifdef __EMSCRIPTEN__
  (void)runId;
  return false;
#else
  if (!transport_ || program_.empty() || runId <= 0) return false;
  const std::string url = server_ + "/api/runs/" + std::to_string(runId) + "/recording";
  const std::filesystem::path file = folder_ / ("watch-" + std::to_string(runId) + ".replay");
  // Detached: it waits for the watching game to close, and owns what it uses.
  std::thread([url, file, program = program_, transport = transport_] {
    const HttpReply reply = transport->get(url);
    if (!reply.reached || reply.status != 200) {
      engine::logWarning("online", "the run to watch could not be fetched");
      return;
    }
    std::string error;
    if (!engine::atomicWriteFile(file, reply.body, &error)) {
      engine::logWarning("online", "cannot keep the run to watch: " + error);
      return;
    }
    // The game again, on the recording, in a window of its own: no shell.
    std::vector<std::string> args = {program, "--replay", file.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      engine::logWarning("online", "cannot start " + program + " to watch a run");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace vexlo::online
