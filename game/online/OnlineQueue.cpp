/*
 * Holds the queue in memory, mirrors it to its file on each change and sends the runs one at a
 * time. An attempt goes from takeNext to the transport with mutex_ released, and then to settle
 * with it held again. loop does this with blocking calls on the thread, poll with a callback, and
 * poll does nothing once the thread exists. Because the lock is free during a request, configure
 * and enqueue may change state_ meanwhile, so each attempt works on its own copy of the run.
 */
#include "game/online/OnlineQueue.h"

#include <nlohmann/json.hpp>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"

namespace vexlo::online {
namespace {

using nlohmann::json;
constexpr std::size_t kMaxSent = 40;
constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

}  // namespace

std::string OnlineState::toJson() const {
  json pendingRuns = json::array();
  for (const PendingRun& p : pending) pendingRuns.push_back(json{{"claim", p.claim}, {"recording", p.recording}});
  json sentRuns = json::array();
  for (const SentRun& s : sent) sentRuns.push_back(json{{"id", s.id}, {"status", s.status}});
  // The replace handler turns invalid UTF-8 into the replacement character, where dump would
  // otherwise throw.
  return json{{"server", server}, {"name", name}, {"token", token}, {"pending", pendingRuns}, {"sent", sentRuns}}
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<OnlineState> OnlineState::fromJson(const std::string& text) {
  // With exceptions off, bad text gives a discarded value instead of a throw.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  OnlineState s;
  // A missing key or a value of another type reads as empty text, so one bad field does not lose
  // the rest.
  auto str = [&j](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  s.server = str("server");
  s.name = str("name");
  s.token = str("token");
  // An entry without both texts is skipped and the others are kept.
  if (auto it = j.find("pending"); it != j.end() && it->is_array())
    for (const json& p : *it)
      if (p.is_object() && p.value("claim", json()).is_string() && p.value("recording", json()).is_string())
        s.pending.push_back(PendingRun{p["claim"].get<std::string>(), p["recording"].get<std::string>()});
  if (auto it = j.find("sent"); it != j.end() && it->is_array())
    for (const json& r : *it)
      if (r.is_object() && r.value("id", json()).is_number_integer())
        s.sent.push_back(SentRun{r["id"].get<long long>(), r.value("status", std::string())});
  return s;
}

std::optional<std::string> normalizeServer(const std::string& text) {
  std::string s = text;
  while (!s.empty() && s.back() == '/') s.pop_back();
  const bool http = s.rfind("http://", 0) == 0 && s.size() > 7;
  const bool https = s.rfind("https://", 0) == 0 && s.size() > 8;
  if (!http && !https) return std::nullopt;
  // The API path is appended to this text later, so a '?' or '#' would swallow it into a query or
  // fragment. A path of its own is allowed.
  for (const char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\\' || c == '?' || c == '#') return std::nullopt;
  return s;
}

OnlineQueue::OnlineQueue(std::filesystem::path folder, std::unique_ptr<Transport> transport)
    : file_(std::move(folder) / kFileName), transport_(std::move(transport)) {
  std::string error;
  // A file that cannot be read leaves the state empty without a warning; only unparsable content
  // is logged.
  if (auto text = engine::readFile(file_, kMaxFileBytes, &error)) {
    if (auto loaded = OnlineState::fromJson(*text)) {
      state_ = std::move(*loaded);
    } else {
      engine::logWarning("online", file_.string() + " is damaged; starting without queued runs");
    }
  }
}

OnlineQueue::~OnlineQueue() {
  {
    // Setting stop_ under the lock keeps the thread from missing the wake-up between its check and
    // its wait. The join comes after the lock is released, since loop needs the mutex to finish,
    // and it lasts until a request under way has returned.
    std::lock_guard lock(mutex_);
    stop_ = true;
    alive_.reset();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void OnlineQueue::configure(const std::string& server, const std::string& name) {
  std::lock_guard lock(mutex_);
  if (server != state_.server) state_.token.clear();  // a token belongs to the board that gave it
  state_.server = server;
  if (name != state_.name) state_.token.clear();      // and to its name
  state_.name = name;
  save();
  // Cuts a running retry pause short, so the new settings are tried at once.
  kicked_ = true;
  wake_.notify_all();
}

OnlineState OnlineQueue::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void OnlineQueue::enqueue(PendingRun run) {
  std::lock_guard lock(mutex_);
  if (state_.server.empty() || state_.name.empty()) return;
  // With 50 runs waiting the oldest gives way to the new one, even if it is being sent right now.
  if (state_.pending.size() >= kMaxPending) state_.pending.erase(state_.pending.begin());
  state_.pending.push_back(std::move(run));
  save();
  kicked_ = true;
  wake_.notify_all();
}

void OnlineQueue::start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable() || !transport_) return;
  thread_ = std::thread([this] { loop(); });
}

void OnlineQueue::kick() {
  std::lock_guard lock(mutex_);
  kicked_ = true;
  wake_.notify_all();
}

bool OnlineQueue::flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (state_.pending.empty() && !sending_) return true;
  // Without the thread nothing would empty the queue during the wait, so it gives up at once.
  if (!thread_.joinable()) return false;
  kicked_ = true;
  wake_.notify_all();
  // Comparing with this count ends the wait on the first failure after this point, including that
  // of a request already under way.
  const unsigned failuresBefore = failures_;
  drained_.wait_for(lock, limit,
                    [&] { return (state_.pending.empty() && !sending_) || failures_ != failuresBefore; });
  return state_.pending.empty() && !sending_;
}

void OnlineQueue::save() {
  std::string error;
  // On failure the change stays in memory only and the listener is not called; the next save
  // writes the whole state again.
  if (!engine::atomicWriteFile(file_, state_.toJson(), &error)) {
    engine::logWarning("online", "cannot keep the queued runs: " + error);
    return;
  }
  if (saved_) saved_();
}

void OnlineQueue::setSavedListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  saved_ = std::move(listener);
}

std::string OnlineQueue::body(const PendingRun& run) const {
  // The name is the one set at sending time, not the one from when the run was queued.
  const json b{{"name", state_.name}, {"claim", json::parse(run.claim, nullptr, false)}, {"recording", run.recording}};
  return b.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool OnlineQueue::settle(const PendingRun& run, const HttpReply& reply) {
  // A 204 is delivered and a 400 is refused, while 408, 429, a 3xx or a 503 leaves the run queued.
  const bool delivered = reply.reached && reply.status >= 200 && reply.status < 300;
  const bool refused =
      reply.reached && reply.status >= 400 && reply.status < 500 && reply.status != 429 && reply.status != 408;
  if (!delivered && !refused) {
    ++failures_;
    drained_.notify_all();
    engine::logInfo("online", reply.reached ? "the board answered " + std::to_string(reply.status) + "; will retry"
                                            : "the board cannot be reached; will retry");
    return false;
  }
  // The same run may have been dropped meanwhile (configure, a full queue).
  if (!state_.pending.empty() && state_.pending.front().recording == run.recording)
    state_.pending.erase(state_.pending.begin());
  // A body that is not JSON does not undo a delivery: the run still leaves the queue, only without
  // an id or token.
  const json answer = json::parse(reply.body, nullptr, false);
  if (delivered && answer.is_object()) {
    // A token already held is kept, even if the answer brings another.
    if (answer.contains("token") && answer["token"].is_string() && state_.token.empty())
      state_.token = answer["token"].get<std::string>();
    if (answer.contains("id") && answer["id"].is_number_integer()) {
      state_.sent.insert(state_.sent.begin(),
                         SentRun{answer["id"].get<long long>(), answer.value("status", std::string("queued"))});
      if (state_.sent.size() > kMaxSent) state_.sent.resize(kMaxSent);
    }
  }
  if (refused) {
    const std::string why = answer.is_object() && answer.contains("error") && answer["error"].is_string()
                                ? answer["error"].get<std::string>()
                                : "status " + std::to_string(reply.status);
    engine::logWarning("online", "the board refused a run: " + why);
  }
  // One rewrite covers the removed run, the token and the sent list together.
  save();
  return true;
}

void OnlineQueue::loop() {
  std::chrono::milliseconds pause = firstPause;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (state_.pending.empty() || state_.server.empty() || state_.name.empty()) {
      // settle signals only failures, so a flush waiting for the queue to empty is woken here, on
      // the turn after the last run left.
      drained_.notify_all();
      wake_.wait(lock, [this] { return stop_ || kicked_; });
      kicked_ = false;
      continue;
    }
    const Outgoing next = takeNext();
    // Released for the whole request, so enqueue, configure and state do not wait for the network.
    lock.unlock();
    const HttpReply reply = transport_->post(next.url, next.request, next.token);
    lock.lock();
    sending_ = false;
    if (settle(next.run, reply)) {
      pause = firstPause;
      continue;
    }
    // Not answered: try again after a pause (or at once when kicked).
    wake_.wait_for(lock, pause, [this] { return stop_ || kicked_; });
    kicked_ = false;
    // With the default first pause the waits are 1, 2, 4, 8, 16, 32 and then 60 seconds. A kick
    // ends one wait but does not reset the growth; only a settled run does.
    pause = std::min(pause * 2, kMaxPause);
  }
  drained_.notify_all();
}

OnlineQueue::Outgoing OnlineQueue::takeNext() {
  Outgoing next;
  // A copy, because the front of the queue may be gone by the time the answer comes.
  next.run = state_.pending.front();
  next.url = state_.server + "/api/runs";
  next.token = state_.token;
  next.request = body(next.run);
  sending_ = true;
  return next;
}

void OnlineQueue::poll(std::chrono::steady_clock::time_point now) {
  std::unique_lock lock(mutex_);
  if (!transport_ || thread_.joinable() || sending_ || stop_) return;
  if (state_.pending.empty() || state_.server.empty() || state_.name.empty()) return;
  // retryAt_ starts at the clock's epoch and returns there after a settled run, so without a
  // failure the next run is due at once.
  if (!kicked_ && now < retryAt_) return;
  kicked_ = false;
  Outgoing next = takeNext();
  // The default postAsync runs the callback before it returns, and the callback locks mutex_
  // itself; holding it here would deadlock.
  lock.unlock();
  // The answer may come at once (a blocking transport) or on a later turn
  // of the event loop; the queue may be gone by then.
  transport_->postAsync(next.url, next.request, next.token,
                        [this, alive = std::weak_ptr<bool>(alive_), run = next.run](HttpReply reply) {
    // Checked before any member is touched, since `this` and its mutex may no longer exist.
    if (alive.expired()) return;
    std::lock_guard relock(mutex_);
    sending_ = false;
    // firstPause is public and may be set after construction, so it is read only at the first
    // answer.
    if (pollPause_.count() <= 0) pollPause_ = firstPause;
    if (settle(run, reply)) {
      pollPause_ = firstPause;
      retryAt_ = {};
      return;
    }
    // Counted from the answer, not from the start of the request, so a slow failure still gets its
    // full pause.
    retryAt_ = std::chrono::steady_clock::now() + pollPause_;
    pollPause_ = std::min(pollPause_ * 2, kMaxPause);
  });
}

bool OnlineQueue::sending() const {
  std::lock_guard lock(mutex_);
  return sending_;
}

}  // namespace vexlo::online
