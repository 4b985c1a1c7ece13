/*
 * Fetches leaderboard lists and run recordings, and keeps the newest list per board for the window
 * to read. A request puts a fresh loading list in the board's slot, then a worker thread or a
 * transport callback parses the reply and swaps in the result. A published list is replaced whole
 * and not edited, so a reader may hold on to one while the next arrives. The mutex guards the
 * slots and the thread list, and is not held during a transfer.
 */
#include "game/online/SharedBoardClient.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace vexlo::online {
namespace {

using plugin_Morvalen::SharedBoardList;
using plugin_Morvalen::SharedBoardRow;
using nlohmann::json;

// Index into lists_, which has three entries. Mine leaves the switch and shares the last return,
// so the result stays within 0 to 2 whatever value comes in.
int slot(plugin_Morvalen::SharedBoardSource::Board board) {
  switch (board) {
    case plugin_Morvalen::SharedBoardSource::Board::Daily:
      return 0;
    case plugin_Morvalen::SharedBoardSource::Board::AllTime:
      return 1;
    case plugin_Morvalen::SharedBoardSource::Board::Mine:
      break;
  }
  return 2;
}

// The board's text for the player's screen: no control characters.
std::string shown(std::string text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, count as
  // below 0x20 and turn into '?'.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

}  // namespace

SharedBoardClient::SharedBoardClient(std::string server, std::unique_ptr<Transport> transport)
    : server_(std::move(server)), transport_(std::move(transport)) {}

std::string SharedBoardClient::pathSegment(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Unsigned, so that the shift below gives 0 to 15 for bytes from 0x80 up. A space becomes
    // "%20" and "é" (C3 A9) becomes "%C3%A9"; a "/" becomes "%2F" and so cannot start another path
    // segment.
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

SharedBoardClient::~SharedBoardClient() {
  // Dropped first, so that async callbacks find their weak pointer expired. The worker jobs for
  // lists write to this object, so they must be joined before its members go; that can wait for a
  // running fetch.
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
  // Failed until the rows are read, so the early returns only have to fill in the error text.
  list.state = SharedBoardList::State::Failed;
  if (!reply.reached) {
    list.error = "No answer from the server.";
    return list;
  }
  // The false turns exceptions off: a malformed body gives a discarded value, which is no object
  // and is caught by the check below.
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
    // An answer without a status falls back on its verified flag, and an unknown status counts as
    // queued. The flag is then derived from the status again, so the two cannot disagree: verified
    // true with "rejected" ends as false.
    row.status = r.value("status", std::string(row.verified ? "verified" : "queued"));
    if (row.status != "verified" && row.status != "queued" && row.status != "rejected") row.status = "queued";
    row.verified = row.status == "verified";
    row.reason = shown(r.value("reason", std::string()));
    // Names arrive checked, but this is the game's screen.
    row.name = shown(std::move(row.name));
    // A missing id reads as 0 and drops the row; watch() refuses such ids too.
    if (row.id > 0) list.rows.push_back(std::move(row));
  }
  list.state = SharedBoardList::State::Ready;
  return list;
}

void SharedBoardClient::request(Board board) {
  {
    // The scope ends the lock before the paths below take the same mutex again, which is not
    // recursive. The new list also hides the previous answer while the fetch runs.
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
  if (board == Board::Mine) {
    // Asked on the caller's thread; the job gets copies of the token and the waiting count, and
    // does not call `identity` itself.
    const Identity who = identity ? identity() : Identity{};
    if (who.name.empty() || who.token.empty()) {
      // No run of this game has reached the board yet.
      auto none = std::make_shared<SharedBoardList>();
      none->state = SharedBoardList::State::Ready;
      none->waiting = who.waiting;
      std::lock_guard lock(mutex_);
      lists_[slot(board)] = none;
      return;
    }
    fetchList(board, server_ + "/api/players/" + pathSegment(who.name) + "/runs?limit=50", who.token, who.waiting);
    return;
  }
  fetchList(board, server_ + (board == Board::Daily ? "/api/top/daily?limit=50" : "/api/top/all?limit=50"), {}, 0);
}

void SharedBoardClient::fetchList(Board board, const std::string& url, const std::string& token, int waiting) {
  if (transport_->asyncOnly()) {
    // The browser: the answer comes on a later turn of the page's loop.
    transport_->getAsync(url, token, [this, board, waiting, alive = std::weak_ptr<bool>(alive_)](HttpReply reply) {
      // Must come before any use of `this`, the mutex included, since the client may be gone by
      // now.
      if (alive.expired()) return;
      auto list = std::make_shared<SharedBoardList>(parseList(reply));
      list->waiting = waiting;
      std::lock_guard lock(mutex_);
      lists_[slot(board)] = list;
    });
    return;
  }
  // The job shares ownership of the transport and fetches without the lock, so latest() is not
  // held up by the network; the lock is taken only to publish.
  run([this, board, url, token, waiting, transport = transport_] {
    auto list = std::make_shared<SharedBoardList>(parseList(transport->get(url, token)));
    list->waiting = waiting;
    std::lock_guard lock(mutex_);
    lists_[slot(board)] = list;
  });
}

std::shared_ptr<const SharedBoardList> SharedBoardClient::latest(Board board) const {
  std::lock_guard lock(mutex_);
  return lists_[slot(board)];
}

// True means that the fetch was started, not that it worked: a later failure goes to `cannotPlay`.
// A run found in none of the lists is still fetched, with an empty `whose`.
bool SharedBoardClient::watch(long long runId) {
  if (!transport_ || !play || runId <= 0) return false;
  // Whose run it is, from the lists shown.
  std::string whose;
  {
    std::lock_guard lock(mutex_);
    for (const auto& list : lists_)
      if (list)
        for (const plugin_Morvalen::SharedBoardRow& row : list->rows)
          if (row.id == runId) whose = row.name;
  }
  const std::string url = server_ + "/api/runs/" + std::to_string(runId) + "/recording";
  // Holds copies of both callbacks and of the name, so it needs nothing from the client when the
  // reply comes.
  auto played = [whose, play = play, cannotPlay = cannotPlay](const HttpReply& reply) {
    if (!reply.reached || reply.status != 200) {
      engine::logWarning("online", "the run to watch could not be fetched");
      if (cannotPlay)
        cannotPlay(reply.reached ? "The board has no such run to watch." : "The run could not be fetched.");
      return;
    }
    play(reply.body, whose);
  };
  if (transport_->asyncOnly()) {
    transport_->getAsync(url, {}, [played, alive = std::weak_ptr<bool>(alive_)](HttpReply reply) {
      if (!alive.expired()) played(reply);
    });
    return true;
  }
  run([url, played, transport = transport_] { played(transport->get(url, {})); });
  return true;
}

}  // namespace vexlo::online
