/*
 * Accepts TCP connections, reads HTTP requests from them and writes back what route() answers.
 * accept() hands each new socket to a Session, which goes round read(), onRead() and reply() until
 * an error or a request without keep-alive leads to close(). A Session is kept alive by the
 * handler of its pending operation, so a step that starts no new operation ends it. route() runs
 * inside the read's handler and holds that thread until the database has answered. serveHttp()
 * owns the io_context, the acceptor and the extra threads, and joins the threads before it returns
 * true.
 */
#include "server/HttpServer.h"

#include <utility>  // before asio: Boost 1.74 uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace board {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// ok turns false and the result is empty when a '%' lacks two hex digits after it: "%2" and "%zz"
// both fail. "%41" gives 4 * 16 + 1 = 65, an 'A'. A plus means a space in a query but not in a
// path, so the caller chooses.
std::string percentDecode(const std::string& text, bool plusIsSpace, bool& ok) {
  std::string out;
  ok = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      if (i + 2 >= text.size()) {
        ok = false;
        return {};
      }
      const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi < 0 || lo < 0) {
        ok = false;
        return {};
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Splits at '&' and '=' before decoding, so an escaped "%26" stays inside its value. A pair with a
// bad escape or an empty name is dropped without an error, a name without '=' gets an empty value,
// and of repeated names the last wins.
std::map<std::string, std::string> queryOf(const std::string& query) {
  std::map<std::string, std::string> out;
  std::size_t at = 0;
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    bool ok1 = true, ok2 = true;
    const std::string key = percentDecode(pair.substr(0, eq), true, ok1);
    const std::string value = eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1), true, ok2);
    if (ok1 && ok2 && !key.empty()) out[key] = value;
    at = end + 1;
  }
  return out;
}

// from_chars must use up the whole text: "12x" stops at the x and is refused, as are "", "0", "-3"
// and numbers too large for long long.
std::optional<long long> idOf(const std::string& text) {
  long long n = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end || n <= 0) return std::nullopt;
  return n;
}

// Skips the first character, which route() has checked to be '/'. "/" gives no segments and
// "/api/runs/" the same two as "/api/runs", since one empty segment at the end is dropped.
std::vector<std::string> segments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t at = 1;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    out.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// One connection. At most one read, write or discard is pending at a time and the socket's strand
// runs the handlers one after another, so the members need no lock.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Board& board) : stream_(std::move(socket)), board_(board) {}

  void start() { read(); }

 private:
  void read() {
    // A Beast parser serves a single message, so each request gets a fresh one. buffer_ stays, as
    // it may already hold the start of the next request.
    parser_.emplace();
    // The largest recording, escaped as JSON text, with room for the rest.
    parser_->body_limit(board_.config().maxRecordingBytes * 2 + 64 * 1024);
    // A longer header fails the read with an error that onRead() answers with 400.
    parser_->header_limit(16 * 1024);
    // The 30 seconds cover reading the whole request, and also the wait for the next one on a kept
    // connection.
    stream_.expires_after(std::chrono::seconds(30));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::connection_reset) {
      close();
      return;
    }
    if (ec == http::error::body_limit) {
      // Must be set before reply(), whose handler calls close() and there decides whether to drain
      // the rest of the body.
      linger_ = true;
      reply(errorAnswer(413, "the request is larger than this board accepts"), false, 11);
      return;
    }
    if (ec) {
      linger_ = true;
      reply(errorAnswer(400, "not an HTTP request this board understands"), false, 11);
      return;
    }
    const http::request<http::string_body>& req = parser_->get();
    Request request;
    request.method = std::string(req.method_string());
    request.target = std::string(req.target());
    request.body = req.body();
    request.authorization = std::string(req[http::field::authorization]);
    beast::error_code peerError;
    // The lookup fails when the peer has already disconnected; the placeholder still has the form
    // of an IP address.
    const auto peer = stream_.socket().remote_endpoint(peerError);
    request.address = peerError ? "0.0.0.0" : peer.address().to_string();
    // Made on a thread's first request and kept for its later ones, whichever session they belong
    // to. Two threads must not use one libpq connection at once, so it cannot be a member shared
    // by the sessions.
    thread_local std::unique_ptr<Pg> db;
    if (!db) db = std::make_unique<Pg>(board_.config().database);
    const Answer answer = route(board_, *db, request);
    // The API answers pages of any origin (the game's web page is served
    // from elsewhere): nothing it keeps rides on cookies, so no credentials
    // are allowed, and a preflight admits only what the game sends.
    const bool api = request.target.rfind("/api/", 0) == 0;
    reply(answer, req.keep_alive(), req.version(), api ? (request.method == "OPTIONS" ? 2 : 1) : 0);
  }

  // cors: 0 none, 1 an API answer, 2 an API preflight's.
  void reply(const Answer& answer, bool keepAlive, unsigned version, int cors = 0) {
    // async_write only refers to the message, so the handler holds res until the write is over.
    auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status),
                                                                  version);
    res->set(http::field::server, "morvalen-board");
    res->set(http::field::content_type, answer.contentType);
    res->set(http::field::cache_control, "no-store");
    res->set("X-Content-Type-Options", "nosniff");
    if (cors > 0) res->set(http::field::access_control_allow_origin, "*");
    // A preflight that route() refused with an error gets the origin header but none of these.
    if (cors == 2 && answer.status == 204) {
      res->set(http::field::access_control_allow_methods, "GET, POST");
      res->set(http::field::access_control_allow_headers, "Authorization, Content-Type");
      res->set(http::field::access_control_max_age, "600");
    }
    res->keep_alive(keepAlive);
    res->body() = answer.body;
    // Sets Content-Length from the body, so it has to come after the body is filled in.
    res->prepare_payload();
    stream_.expires_after(std::chrono::seconds(30));
    http::async_write(stream_, *res, [self = shared_from_this(), res, keepAlive](beast::error_code ec, std::size_t) {
      if (ec || !keepAlive) {
        self->close();
        return;
      }
      // The next read starts once the answer is out, so requests sent back to back are answered in
      // order.
      self->read();
    });
  }

  void close() {
    beast::error_code ec;
    // Only the sending side is shut, so that input can still be drained; the socket itself closes
    // when the Session is destroyed.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    if (linger_) discard();
  }

  // After refusing a request whose body is still coming, reads and drops
  // the rest for a moment, so that the client is not reset before it reads
  // the answer.
  void discard() {
    // Reading ends once more than 64 MiB have been dropped, or when 2 seconds pass without a byte,
    // as the timer starts anew with each piece.
    if (discarded_ > (std::size_t(64) << 20)) return;
    stream_.expires_after(std::chrono::seconds(2));
    stream_.async_read_some(asio::buffer(sink_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->discarded_ += n;
      if (!ec) self->discard();
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Board& board_;
  bool linger_ = false;
  std::size_t discarded_ = 0;
  std::array<char, 16384> sink_{};
};

// Keeps one accept pending and starts the next from its handler, after a failed accept too, until
// the acceptor is closed. The acceptor and the board are held by reference and must outlive the
// running handlers.
void accept(tcp::acceptor& acceptor, Board& board) {
  acceptor.async_accept(asio::make_strand(acceptor.get_executor()), [&acceptor, &board](beast::error_code ec,
                                                                                       tcp::socket socket) {
    if (!ec) std::make_shared<Session>(std::move(socket), board)->start();
    if (acceptor.is_open()) accept(acceptor, board);
  });
}

}  // namespace

// Checks the path and the limit before it looks at endpoints, so a malformed limit is refused even
// where no list is asked for.
Answer route(Board& board, Pg& db, const Request& request) {
  const std::size_t q = request.target.find('?');
  bool ok = true;
  const std::string path = percentDecode(request.target.substr(0, q), false, ok);
  if (!ok || path.empty() || path[0] != '/') return errorAnswer(400, "a malformed path");
  const auto query = queryOf(q == std::string::npos ? "" : request.target.substr(q + 1));
  const std::vector<std::string> s = segments(path);
  const bool get = request.method == "GET";
  int limit = board.config().listLimit;
  if (auto it = query.find("limit"); it != query.end()) {
    const auto n = idOf(it->second);
    if (!n) return errorAnswer(400, "limit must be a whole number above 0");
    // With listLimit 100, limit=500 gives 100 and limit=20 gives 20. The minimum is taken as long
    // long, before the cast, so a huge number cannot wrap.
    limit = static_cast<int>(std::min<long long>(*n, board.config().listLimit));
  }
  // Read once, so a request that runs past midnight UTC keeps one day throughout.
  const Day today = todayUtc();
  if (s.empty()) {
    if (!get) return errorAnswer(405, "only GET here");
    return board.page(db, today);
  }
  if (s[0] != "api") return errorAnswer(404, "no such page");
  // A browser's preflight before a page's POST (or a GET with a token).
  if (request.method == "OPTIONS") return Answer{204, "", "text/plain"};
  // "Authorization: Bearer <token>" where a token counts; nullopt: malformed.
  auto bearer = [&request]() -> std::optional<std::string> {
    // A missing header is not malformed: it gives an empty token, and the Board method that
    // receives it decides what that means.
    if (request.authorization.empty()) return std::string();
    const std::string prefix = "Bearer ";
    if (request.authorization.rfind(prefix, 0) != 0) return std::nullopt;
    return request.authorization.substr(prefix.size());
  };
  const Answer badAuthorization = errorAnswer(401, "the Authorization header must be \"Bearer <token>\"");
  if (s.size() == 2 && s[1] == "runs") {
    if (request.method != "POST") return errorAnswer(405, "submit runs with POST");
    const std::optional<std::string> token = bearer();
    if (!token) return badAuthorization;
    return board.submit(db, request.body, *token, request.address, today);
  }
  if (!get) return errorAnswer(405, "only GET here");
  if (s.size() == 2 && s[1] == "daily") return board.daily(today);
  if (s.size() == 2 && s[1] == "health") return Answer{200, "{\"ok\":true}", "application/json"};
  if (s.size() == 3 && s[1] == "top" && s[2] == "all") return board.top(db, nullptr, limit);
  if (s.size() == 3 && s[1] == "top" && s[2] == "daily") {
    Day day = today;
    // Without a day in the query today stands; a day that parseDay() refuses is an error and does
    // not fall back to today.
    if (auto it = query.find("day"); it != query.end() && !parseDay(it->second, day))
      return errorAnswer(400, "day must be a date as YYYY-MM-DD");
    return board.top(db, &day, limit);
  }
  if (s.size() == 4 && s[1] == "players" && s[3] == "runs") {
    const std::optional<std::string> token = bearer();
    if (!token) return badAuthorization;
    return board.playerRuns(db, s[2], limit, *token);
  }
  if ((s.size() == 3 || s.size() == 4) && s[1] == "runs") {
    const auto id = idOf(s[2]);
    if (!id) return errorAnswer(404, "no such run");
    if (s.size() == 3) return board.run(db, *id);
    // Another fourth segment falls through to the 404 below.
    if (s[3] == "recording") return board.recording(db, *id);
  }
  return errorAnswer(404, "no such endpoint");
}

bool serveHttp(Board& board, const std::atomic<bool>& stop, std::string* error,
               const std::function<void(int port)>& listening) {
  // Declared before the acceptor and the timer, which use it and so must be destroyed first.
  asio::io_context io(board.config().threads);
  beast::error_code ec;
  const auto address = asio::ip::make_address(board.config().address, ec);
  if (ec) {
    if (error) *error = "address '" + board.config().address + "' is not an IP address";
    return false;
  }
  tcp::acceptor acceptor(io);
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(board.config().port));
  acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the one before succeeded, so ec keeps the first failure for the
  // message. reuse_address lets a restarted server bind while old connections are still in
  // TIME_WAIT.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on " + board.config().address + ":" + std::to_string(board.config().port) +
                        ": " + ec.message();
    return false;
  }
  accept(acceptor, board);
  // The port is asked of the socket, because a configured 0 makes the system pick a free one.
  if (listening) listening(acceptor.local_endpoint().port());
  // Stop is polled: a signal handler only sets the flag.
  asio::steady_timer watch(io);
  // The timer's handler calls arm again through a reference, so arm must live until the threads
  // are joined. The timer also keeps io supplied with work, without which run() could return.
  std::function<void()> arm = [&] {
    watch.expires_after(std::chrono::milliseconds(100));
    watch.async_wait([&](beast::error_code) {
      if (stop.load()) {
        beast::error_code ignored;
        acceptor.close(ignored);
        // Makes run() return in each thread once its current handler is done. Handlers still
        // waiting are not called, so open connections are cut and not served to their end.
        io.stop();
        return;
      }
      arm();
    });
  };
  arm();
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread runs io as well: threads = 4 starts three here.
  for (int i = 1; i < board.config().threads; ++i) threads.emplace_back([&io] { io.run(); });
  io.run();
  for (std::thread& t : threads) t.join();
  return true;
}

}  // namespace board
