#pragma once
// The game's side of the shared board: the "Server" setting, the player's
// display name and board token, and the finished runs waiting to be sent.
// All of it lives in one file beside the stored data ("online.json"),
// rewritten atomically, so a run finished offline is sent on a later launch.
//
// Runs go out on a thread of their own (start()), or, where there are no
// threads (the browser), one request at a time started from the frame loop
// (poll()) and settled when the transport hands its answer back: either way
// enqueue() only appends, so no frame ever waits for the network. A run the
// board did not answer
// (offline, a 5xx, too many requests) stays queued and is tried again with a
// growing pause; one the board refused for good (4xx) is dropped with its
// reason kept in the log.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vexlo::online {

struct HttpReply {
  bool reached = false;  // false: no answer at all (offline, refused, timed out)
  int status = 0;
  std::string body;
};

using ReplyHandler = std::function<void(HttpReply)>;

// How requests leave the game: libcurl on the desktop, the browser's fetch
// in the web build; a test's own.
class Transport {
 public:
  virtual ~Transport() = default;
  // token: sent as "Authorization: Bearer <token>" when not empty.
  virtual HttpReply post(const std::string& url, const std::string& json, const std::string& token) = 0;
  virtual HttpReply get(const std::string& url, const std::string& token) = 0;
  // The same without waiting: the request starts and `done` gets its reply
  // later, on the thread that runs the caller's loop (the page's event loop
  // in the browser). By default the blocking call, answered before return.
  virtual void postAsync(const std::string& url, const std::string& json, const std::string& token,
                         ReplyHandler done) {
    done(post(url, json, token));
  }
  virtual void getAsync(const std::string& url, const std::string& token, ReplyHandler done) {
    done(get(url, token));
  }
  // True when only the async calls may be used (post and get would have to
  // block the page): the browser's fetch.
  virtual bool asyncOnly() const { return false; }
};

// libcurl on the desktop, the browser's fetch in the web build.
std::unique_ptr<Transport> makeDefaultTransport();

struct PendingRun {
  std::string claim;      // JSON object: seed, outcome, floor, kills, gold, digest
  std::string recording;  // the replay's text
};

struct SentRun {
  long long id = 0;
  std::string status;  // as the board answered: "queued", later "verified" or "rejected"
};

struct OnlineState {
  std::string server;  // empty: everything stays local
  std::string name;
  std::string token;
  std::vector<PendingRun> pending;
  std::vector<SentRun> sent;  // the latest first, a few dozen at most

  std::string toJson() const;
  static std::optional<OnlineState> fromJson(const std::string& text);
};

class OnlineQueue {
 public:
  static constexpr const char* kFileName = "online.json";
  static constexpr std::size_t kMaxPending = 50;

  // Reads folder/online.json (a missing or damaged file: an empty state).
  OnlineQueue(std::filesystem::path folder, std::unique_ptr<Transport> transport);
  ~OnlineQueue();  // stops the thread; what is unsent stays in the file

  // The "Server" setting ("http://host:port", empty for none) and the name.
  void configure(const std::string& server, const std::string& name);
  OnlineState state() const;

  // Queues a finished run (nothing happens without a server and a name).
  void enqueue(PendingRun run);
  // Starts the sending thread (idempotent).
  void start();
  // Without the thread: called every frame, it starts sending the first
  // queued run when no request is under way and its turn has come (at once,
  // or after the pause that follows a failed attempt, or when kicked); the
  // transport's async call settles it. A queue that was start()ed ignores it.
  void poll(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  // A polled request is under way.
  bool sending() const;
  // Called after each rewrite of the file (under the queue's lock: it must
  // not call the queue): the web page then writes its store out.
  void setSavedListener(std::function<void()> listener);
  // Waits up to `limit` for the queue to empty, or for an attempt that
  // fails (then there is no point in waiting on); true when it emptied.
  bool flush(std::chrono::milliseconds limit);
  // Wakes the thread now instead of after its pause (a retry on demand).
  void kick();

  // The first pause after a failed attempt, doubled on each until kMaxPause.
  std::chrono::milliseconds firstPause{1000};
  static constexpr std::chrono::milliseconds kMaxPause{60000};

 private:
  void loop();
  void save();  // under mutex_
  // The request body for a run (under mutex_).
  std::string body(const PendingRun& run) const;
  // The first queued run as the request that sends it; marks it being sent
  // (under the lock).
  struct Outgoing {
    PendingRun run;
    std::string url;
    std::string token;
    std::string request;
  };
  Outgoing takeNext();
  // Takes in the answer to sending `run` (under mutex_): true when the run
  // left the queue (delivered, or refused for good), false when it waits
  // for another attempt.
  bool settle(const PendingRun& run, const HttpReply& reply);

  std::filesystem::path file_;
  std::unique_ptr<Transport> transport_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  OnlineState state_;
  bool stop_ = false;
  bool kicked_ = false;
  bool sending_ = false;
  unsigned failures_ = 0;  // attempts that got no usable answer
  std::thread thread_;
  // poll()'s: when the next attempt is due, and the pause after the next failure.
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds pollPause_{0};
  // Lives as long as the queue: an answer arriving after it is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void()> saved_;
};

// "http://host:port" without a trailing slash, or nullopt when it is not an
// http(s) address.
std::optional<std::string> normalizeServer(const std::string& text);

}  // namespace vexlo::online
