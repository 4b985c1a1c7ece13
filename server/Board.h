#pragma once
// The board's answers, apart from HTTP: each takes the request's parts and
// gives a status and a body (JSON, or a recording's text).
#include <cstdint>
#include <map>
#include <string>

#include "server/Config.h"
#include "server/Pg.h"

namespace board {

struct Answer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// A UTC date.
struct Day {
  int year = 1970, month = 1, day = 1;
  std::string text() const;  // YYYY-MM-DD
};
Day todayUtc();
// "YYYY-MM-DD" of a real date; false otherwise.
bool parseDay(const std::string& text, Day& out);

class Board {
 public:
  explicit Board(const BoardConfig& config) : config_(config) {}

  // POST /api/runs. token: from "Authorization: Bearer ...", empty if none.
  Answer submit(Pg& db, const std::string& body, const std::string& token, const std::string& address,
                const Day& today);
  // GET /api/top/all and /api/top/daily (day given).
  Answer top(Pg& db, const Day* day, int limit);
  // GET /api/players/NAME/runs: the listed (verified) runs of a player,
  // the newest first; with that player's token, every run of theirs with
  // its status ("queued", "verified", "rejected") and a rejection's reason.
  Answer playerRuns(Pg& db, const std::string& name, int limit, const std::string& token = {});
  // GET /api/runs/ID: its state, the reason of a rejection included.
  Answer run(Pg& db, long long id);
  // GET /api/runs/ID/recording: listed runs only.
  Answer recording(Pg& db, long long id);
  // GET /api/daily: the day and its seed.
  Answer daily(const Day& today);
  // GET /: the boards as a small page, for a browser.
  Answer page(Pg& db, const Day& today);

  const BoardConfig& config() const { return config_; }

 private:
  BoardConfig config_;
};

Answer errorAnswer(int status, const std::string& message);
std::string htmlEscape(const std::string& text);

}  // namespace board
