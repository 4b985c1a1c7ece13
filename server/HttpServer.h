#pragma once
// The board's HTTP/JSON front: Boost.Beast over one io_context run by the
// configured number of threads, each with a database connection of its own.
#include <atomic>
#include <functional>
#include <string>

#include "server/Board.h"

namespace board {

struct Request {
  std::string method;
  std::string target;  // path and query, as sent
  std::string body;
  std::string authorization;
  std::string address;  // the peer's
};

// Routes one request (no I/O besides the database): the whole API in one place.
Answer route(Board& board, Pg& db, const Request& request);

// Listens on config.address:config.port until stop is set. false and why when
// the address cannot be bound.
bool serveHttp(Board& board, const std::atomic<bool>& stop, std::string* error,
               const std::function<void(int port)>& listening);

}  // namespace board
