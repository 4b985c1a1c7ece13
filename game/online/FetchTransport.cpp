// The web page's way out: the browser's own requests (emscripten's fetch),
// which return at once and answer on a later turn of the page's event loop,
// between two frames. The page has no threads, so nothing here waits: the
// blocking calls answer "not reached" at once, and the queue and the
// leaderboard's client use the async ones. What the page may reach is the
// page's to say (its Content-Security-Policy names the board's origin).
#include <emscripten/fetch.h>

#include <cstring>

#include "game/online/OnlineQueue.h"

namespace vexlo::online {
namespace {

constexpr unsigned kTimeoutMs = 30000;
constexpr std::size_t kMaxBody = std::size_t(8) << 20;

// What one request needs while it is under way: the strings the browser
// reads and the handler its answer goes to. Freed by the answer.
struct Request {
  std::string url;
  std::string body;
  std::string auth;
  std::vector<const char*> headers;
  ReplyHandler done;
};

void answered(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  HttpReply reply;
  // Status 0: no answer (offline, refused, timed out, or a CORS/CSP refusal).
  reply.reached = fetch->status != 0;
  reply.status = fetch->status;
  if (fetch->data && fetch->numBytes > 0 && static_cast<std::size_t>(fetch->numBytes) <= kMaxBody)
    reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  emscripten_fetch_close(fetch);
  ReplyHandler done = std::move(request->done);
  delete request;
  done(std::move(reply));
}

void start(const char* method, std::string url, const std::string* body, const std::string& token,
           ReplyHandler done) {
  auto* request = new Request{std::move(url), body ? *body : std::string(), {}, {}, std::move(done)};
  // A GET names no type: it has no body.
  if (body) request->headers = {"Content-Type", "application/json"};
  if (!token.empty()) {
    request->auth = "Bearer " + token;
    request->headers.push_back("Authorization");
    request->headers.push_back(request->auth.c_str());
  }
  request->headers.push_back(nullptr);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, method, sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = kTimeoutMs;
  attr.requestHeaders = request->headers.data();
  if (body) {
    attr.requestData = request->body.data();
    attr.requestDataSize = request->body.size();
  }
  attr.userData = request;
  attr.onsuccess = answered;
  attr.onerror = answered;
  emscripten_fetch(&attr, request->url.c_str());
}

class FetchTransport : public Transport {
 public:
  HttpReply post(const std::string&, const std::string&, const std::string&) override { return {}; }
  HttpReply get(const std::string&, const std::string&) override { return {}; }
  void postAsync(const std::string& url, const std::string& json, const std::string& token,
                 ReplyHandler done) override {
    start("POST", url, &json, token, std::move(done));
  }
  void getAsync(const std::string& url, const std::string& token, ReplyHandler done) override {
    start("GET", url, nullptr, token, std::move(done));
  }
  bool asyncOnly() const override { return true; }
};

}  // namespace

std::unique_ptr<Transport> makeDefaultTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace vexlo::online
