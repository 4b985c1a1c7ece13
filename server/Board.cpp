/*
 * Answers the board's requests from parts already taken out of HTTP, giving a status, a body and a
 * content type. What can be judged from the request alone is checked before the database is
 * touched; after that a method calls ensure on the connection it was handed and turns a failed
 * query into a 503. A submitted run is stored in one transaction with its player and announced on
 * board_queue. The public lists pick only verified rows, while a player's own token widens their
 * list to every status. The browser page is built from the answers of the top lists and has no
 * queries of its own.
 */
#include "server/Board.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>

#include "game/core/DailySeed.h"
#include "server/Identity.h"
#include "server/Recording.h"
#include "server/Verdict.h"

namespace board {
namespace {

using nlohmann::json;

Answer jsonAnswer(int status, const json& body) {
  // Invalid UTF-8 never reaches a reply: names are checked on the way in,
  // and anything else is replaced rather than thrown on.
  return Answer{status, body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json"};
}

// The order here is the order listRow reads: the id is column 0 and the submission time column 9.
// playerRuns appends status and reason and reads them as 10 and 11, so a column added here moves
// those too. A query that uses this text must call its tables r and p.
constexpr const char* kListColumns =
    "r.id, p.name, r.kills, r.floor, r.outcome, r.seed, r.gold, r.day, r.daily, "
    "to_char(r.submitted_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

// Sets verified to true without looking at a status, since the shared columns hold none; that is
// right for queries that filter on verified, and playerRuns overwrites it for a player's own list.
// PostgreSQL sends a boolean as the text "t" or "f", hence the comparison.
json listRow(const PgResult& r, int i) {
  return json{{"id", r.getInt(i, 0)},      {"name", r.get(i, 1)},     {"kills", r.getInt(i, 2)},
              {"floor", r.getInt(i, 3)},   {"outcome", r.get(i, 4)},  {"seed", r.getInt(i, 5)},
              {"gold", r.getInt(i, 6)},    {"day", r.get(i, 7)},      {"daily", r.get(i, 8) == "t"},
              {"submitted", r.get(i, 9)},  {"verified", true}};
}

Answer databaseTrouble() { return errorAnswer(503, "the board's database cannot be reached; try again later"); }

}  // namespace

Answer errorAnswer(int status, const std::string& message) { return jsonAnswer(status, json{{"error", message}}); }

// Reads the source one character at a time and appends to a separate string, so the ampersands it
// writes itself are not escaped again. Both quote characters are replaced as well, so the result
// also fits inside a quoted attribute.
std::string htmlEscape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Day::text() const {
  char buffer[16];
  // Zero padding makes this ten characters for a four-digit year, as in 2024-03-05, which parseDay
  // accepts and the ::date casts in the queries take.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return buffer;
}

Day todayUtc() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's struct, where plain gmtime would hand out one static result shared
  // by all threads.
  gmtime_r(&now, &utc);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become the year 2024 and month 3.
  return Day{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

// Writes out only when the whole text is a real date; on false the caller's value is unchanged.
bool parseDay(const std::string& text, Day& out) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // tail catches text left after the day: exactly three conversions must succeed, and a fourth
  // means something followed. The length check demands padding, so "2024-3-5" with its 8
  // characters fails.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
  // The month has to be within 1 to 12 here, because the next check uses m - 1 as an index into
  // the table.
  if (text[4] != '-' || text[7] != '-' || m < 1 || m > 12 || d < 1 || y < 1970 || y > 9999) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // For 2024-02-29 leap is true and the limit is 28 + 1, so it passes. 2100 divides by 100 but not
  // by 400, so 2100-02-29 is refused.
  if (d > days[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  out = Day{y, m, d};
  return true;
}

// Needs no database: the seed comes from the date through the same call that submit uses to decide
// whether a run is a daily one.
Answer Board::daily(const Day& today) {
  return jsonAnswer(200, json{{"day", today.text()},
                              {"seed", vexlo::plugin_Morvalen::dailySeedFor(today.year, today.month, today.day)}});
}

// Checks the request, then in one transaction applies the address limit, finds or creates the
// player, applies the player's limit, looks for the same upload and inserts the run. An early exit
// with an error undoes all of it, so a refused first run does not leave its name taken.
Answer Board::submit(Pg& db, const std::string& body, const std::string& token, const std::string& address,
                     const Day& today) {
  // The last argument turns exceptions off; broken JSON comes back as a discarded value and is
  // answered with 400.
  const json request = json::parse(body, nullptr, false);
  if (request.is_discarded() || !request.is_object()) return errorAnswer(400, "the body is not a JSON object");
  const auto nameIt = request.find("name");
  if (nameIt == request.end() || !nameIt->is_string()) return errorAnswer(400, "the body has no \"name\"");
  const std::string name = nameIt->get<std::string>();
  if (auto why = nameProblem(name)) return errorAnswer(400, *why);
  const auto claimIt = request.find("claim");
  if (claimIt == request.end()) return errorAnswer(400, "the body has no \"claim\"");
  std::string why;
  const std::optional<Claim> claim = claimFromJson(*claimIt, &why);
  if (!claim) return errorAnswer(400, why);
  const auto recIt = request.find("recording");
  if (recIt == request.end() || !recIt->is_string()) return errorAnswer(400, "the body has no \"recording\" text");
  const std::string recording = recIt->get<std::string>();
  // Measured before parseRecording, so an oversized text is turned away without being parsed.
  if (recording.size() > config_.maxRecordingBytes)
    return errorAnswer(413, "the recording is larger than " + std::to_string(config_.maxRecordingBytes / 1024) +
                                " KiB");
  const std::optional<RecordingInfo> info = parseRecording(recording, &why);
  if (!info) return errorAnswer(400, "recording: " + why);
  if (info->header.rules.empty()) return errorAnswer(400, "recording: its first line names no rules");
  // Only the token's form is judged here. Whether it belongs to a player is asked inside the
  // transaction.
  if (!token.empty() && !wellFormedToken(token)) return errorAnswer(401, "the token is not one this board gave");

  if (!db.ensure()) return databaseTrouble();
  // Every error exit after BEGIN goes through this, so that the connection is not left inside an
  // open transaction for its next use. It hands the answer back, which lets a caller end and
  // return in one statement.
  auto rollback = [&db](Answer a) {
    db.exec("ROLLBACK");
    return a;
  };
  if (!db.exec("BEGIN").ok()) return databaseTrouble();
  // Per-address limit first: it also limits how fast names can be taken.
  PgResult recent = db.exec(
      "SELECT count(*) FROM board_runs WHERE address = $1::inet AND submitted_at > now() - interval '1 hour'",
      {address});
  if (!recent.ok()) return rollback(databaseTrouble());
  // Counts stored runs, not requests: an upload that was refused left no row. With a limit of 120,
  // the run that finds 120 rows from the last hour is refused.
  if (recent.getInt(0, 0) >= config_.submitsPerAddressPerHour)
    return rollback(errorAnswer(429, "too many runs from this address in the last hour; try again later"));

  long long playerId = 0;
  std::string newToken;
  // Both branches leave playerId set. With a token the player must exist already; without one this
  // is a first submission and creates the player.
  if (!token.empty()) {
    PgResult p = db.exec("SELECT id, name FROM board_players WHERE token_hash = $1", {tokenHash(token)});
    if (!p.ok()) return rollback(databaseTrouble());
    if (p.rows() == 0) return rollback(errorAnswer(401, "the token is not one this board gave"));
    // A token is bound to the name it was made for, so the name in the body cannot be used to
    // submit as someone else or to rename the player.
    if (p.get(0, 1) != name)
      return rollback(errorAnswer(403, "this token submits runs for its own name only"));
    playerId = p.getInt(0, 0);
  } else {
    // The plain token exists only here and in the answer; the table gets its hash. A player is
    // later found by hashing the token they send.
    newToken = board::newToken();
    if (newToken.empty()) return rollback(errorAnswer(500, "no token could be made"));
    PgResult p = db.exec(
        "INSERT INTO board_players (name, token_hash) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING RETURNING id",
        {name, tokenHash(newToken)});
    if (!p.ok()) return rollback(databaseTrouble());
    // ON CONFLICT DO NOTHING makes a taken name a successful query without rows, so it can be told
    // from a database failure. Leaving the decision to the insert also means two first submissions
    // of one name cannot both win.
    if (p.rows() == 0)
      return rollback(errorAnswer(409, "the name is taken; submit with its token or choose another name"));
    playerId = p.getInt(0, 0);
  }
  const std::string player = std::to_string(playerId);
  PgResult mine = db.exec(
      "SELECT count(*) FROM board_runs WHERE player_id = $1 AND submitted_at > now() - interval '1 hour'", {player});
  if (!mine.ok()) return rollback(databaseTrouble());
  // A player created just above has no runs yet, so this limit concerns those who came with a
  // token.
  if (mine.getInt(0, 0) >= config_.submitsPerTokenPerHour)
    return rollback(errorAnswer(429, "too many runs from this player in the last hour; try again later"));

  // The same upload again (a retry whose answer was lost): its run.
  const std::string hash = sha256Hex(claimToJson(*claim) + "\n" + recording);
  // The hash covers the claim and the recording, and the search is limited to this player: the
  // same upload under another player is not a duplicate.
  PgResult same = db.exec("SELECT id, status, daily FROM board_runs WHERE player_id = $1 AND upload_sha256 = $2",
                          {player, hash});
  if (!same.ok()) return rollback(databaseTrouble());
  if (same.rows() > 0) {
    // Nothing was inserted on this path, so COMMIT just closes the transaction. The answer carries
    // the stored run's present status, which may already be past "queued".
    db.exec("COMMIT");
    return jsonAnswer(200, json{{"id", same.getInt(0, 0)}, {"status", same.get(0, 1)},
                                {"daily", same.get(0, 2) == "t"}, {"duplicate", true}});
  }

  // Decided by the server from the seed and its own date, not by anything the client says about
  // the run being daily.
  const bool daily = claim->seed == vexlo::plugin_Morvalen::dailySeedFor(today.year, today.month, today.day);
  PgResult inserted = db.exec(
      "INSERT INTO board_runs (player_id, address, day, daily, seed, outcome, floor, kills, gold, digest, rules, "
      "version, recording, upload_sha256) VALUES ($1, $2::inet, $3::date, $4::boolean, $5, $6, $7, $8, $9, $10, "
      "$11, $12, $13, $14) RETURNING id",
      {player, address, today.text(), daily ? "true" : "false", std::to_string(claim->seed), claim->outcome,
       std::to_string(claim->floor), std::to_string(claim->kills), std::to_string(claim->gold), claim->digest,
       info->header.rules, info->header.version, recording, hash});
  if (!inserted.ok()) {
    // 23505 is PostgreSQL's state for a unique violation, answered here as a second daily run;
    // other failures count as database trouble.
    if (inserted.state() == "23505")
      return rollback(errorAnswer(409, "a daily run of " + today.text() + " was already submitted with this token"));
    return rollback(databaseTrouble());
  }
  // PostgreSQL delivers a notification when the transaction commits, so a listener woken by it can
  // already see the new row.
  db.exec("NOTIFY board_queue");
  if (!db.exec("COMMIT").ok()) return databaseTrouble();
  json out{{"id", inserted.getInt(0, 0)}, {"status", "queued"}, {"daily", daily}};
  // Added after the commit, so a token is handed out only once its player is stored. A player who
  // came with a token gets none back.
  if (!newToken.empty()) out["token"] = newToken;
  return jsonAnswer(202, out);
}

// A null day gives the all-time list, otherwise the daily runs of that date. Equal kills are
// ordered by floor, then by the lower id, which keeps the order of ties fixed.
Answer Board::top(Pg& db, const Day* day, int limit) {
  if (!db.ensure()) return databaseTrouble();
  // With a list limit of 100, a request for 5000 gets 100 and one for 0 gets 1.
  const std::string n = std::to_string(std::clamp(limit, 1, config_.listLimit));
  PgResult r = day ? db.exec(std::string("SELECT ") + kListColumns +
                                 " FROM board_runs r JOIN board_players p ON p.id = r.player_id "
                                 "WHERE r.status = 'verified' AND r.daily AND r.day = $1::date "
                                 "ORDER BY r.kills DESC, r.floor DESC, r.id LIMIT $2::int",
                             {day->text(), n})
                   : db.exec(std::string("SELECT ") + kListColumns +
                                 " FROM board_runs r JOIN board_players p ON p.id = r.player_id "
                                 "WHERE r.status = 'verified' ORDER BY r.kills DESC, r.floor DESC, r.id LIMIT $1::int",
                             {n});
  if (!r.ok()) return databaseTrouble();
  json runs = json::array();
  for (int i = 0; i < r.rows(); ++i) runs.push_back(listRow(r, i));
  json out{{"board", day ? "daily" : "all"}, {"runs", runs}};
  if (day) {
    out["day"] = day->text();
    out["seed"] = vexlo::plugin_Morvalen::dailySeedFor(day->year, day->month, day->day);
  }
  return jsonAnswer(200, out);
}

// A malformed name is a 404 without a query. A well-formed name that no player has gives, without
// a token, a 200 with an empty list.
Answer Board::playerRuns(Pg& db, const std::string& name, int limit, const std::string& token) {
  if (nameProblem(name)) return errorAnswer(404, "no such player");
  if (!token.empty() && !wellFormedToken(token)) return errorAnswer(401, "the token is not one this board gave");
  if (!db.ensure()) return databaseTrouble();
  const std::string n = std::to_string(std::clamp(limit, 1, config_.listLimit));
  // The player's own token also shows the runs not listed: queued ones and
  // rejected ones with their reason. Anyone else sees the listed ones.
  bool own = false;
  if (!token.empty()) {
    PgResult p = db.exec("SELECT name FROM board_players WHERE token_hash = $1", {tokenHash(token)});
    if (!p.ok()) return databaseTrouble();
    if (p.rows() == 0) return errorAnswer(401, "the token is not one this board gave");
    // A valid token for another name is refused rather than treated as no token, so own is true
    // only when name and token match.
    if (p.get(0, 0) != name) return errorAnswer(403, "this token shows the runs of its own name only");
    own = true;
  }
  PgResult r = own ? db.exec(std::string("SELECT ") + kListColumns +
                                 ", r.status, r.reason FROM board_runs r JOIN board_players p ON p.id = r.player_id "
                                 "WHERE p.name = $1 ORDER BY r.id DESC LIMIT $2::int",
                             {name, n})
                   : db.exec(std::string("SELECT ") + kListColumns +
                                 " FROM board_runs r JOIN board_players p ON p.id = r.player_id "
                                 "WHERE p.name = $1 AND r.status = 'verified' ORDER BY r.id DESC LIMIT $2::int",
                             {name, n});
  if (!r.ok()) return databaseTrouble();
  json runs = json::array();
  for (int i = 0; i < r.rows(); ++i) {
    json row = listRow(r, i);
    if (own) {
      // Columns 10 and 11 exist only in the query for own runs, so they must not be read in the
      // other branch.
      row["status"] = r.get(i, 10);
      row["verified"] = r.get(i, 10) == "verified";
      if (!r.isNull(i, 11)) row["reason"] = r.get(i, 11);
    } else {
      row["status"] = "verified";
    }
    runs.push_back(std::move(row));
  }
  return jsonAnswer(200, json{{"name", name}, {"own", own}, {"runs", runs}});
}

// Answers for a run in any status, so a client can follow its upload by id. The columns have their
// own order here, with the reason at 3, so listRow does not fit.
Answer Board::run(Pg& db, long long id) {
  if (!db.ensure()) return databaseTrouble();
  PgResult r = db.exec(
      "SELECT r.id, p.name, r.status, r.reason, r.kills, r.floor, r.outcome, r.seed, r.day, r.daily "
      "FROM board_runs r JOIN board_players p ON p.id = r.player_id WHERE r.id = $1",
      {std::to_string(id)});
  if (!r.ok()) return databaseTrouble();
  if (r.rows() == 0) return errorAnswer(404, "no such run");
  json out{{"id", r.getInt(0, 0)},   {"name", r.get(0, 1)},   {"status", r.get(0, 2)},
           {"kills", r.getInt(0, 4)}, {"floor", r.getInt(0, 5)}, {"outcome", r.get(0, 6)},
           {"seed", r.getInt(0, 7)},  {"day", r.get(0, 8)},      {"daily", r.get(0, 9) == "t"},
           {"verified", r.get(0, 2) == "verified"}};
  if (!r.isNull(0, 3)) out["reason"] = r.get(0, 3);
  return jsonAnswer(200, out);
}

// The status is part of the query, so a run that is not verified gives the same 404 as an id that
// does not exist.
Answer Board::recording(Pg& db, long long id) {
  if (!db.ensure()) return databaseTrouble();
  PgResult r = db.exec("SELECT recording FROM board_runs WHERE id = $1 AND status = 'verified'", {std::to_string(id)});
  if (!r.ok()) return databaseTrouble();
  if (r.rows() == 0) return errorAnswer(404, "no listed run with that number");
  return Answer{200, r.get(0, 0), "text/plain; charset=utf-8"};
}

Answer Board::page(Pg& db, const Day& today) {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Morvalen board</title></head><body>";
  const Answer lists[2] = {top(db, &today, 20), top(db, nullptr, 20)};
  const char* titles[2] = {"Daily (everyone)", "All time (everyone)"};
  for (int k = 0; k < 2; ++k) {
    // If either list failed, its answer is returned as it is: the browser then gets the JSON error
    // and its status, not half a page.
    if (lists[k].status != 200) return lists[k];
    const json j = json::parse(lists[k].body);
    html += std::string("<h2>") + titles[k] + (k == 0 ? " " + today.text() : "") + "</h2><ol>";
    // Names are chosen by players, so they are escaped before they go into the markup, and the
    // outcome text likewise.
    for (const json& row : j["runs"])
      html += "<li>" + htmlEscape(row["name"].get<std::string>()) + ": " + std::to_string(row["kills"].get<int>()) +
              " kills, floor " + std::to_string(row["floor"].get<int>()) + ", " +
              htmlEscape(row["outcome"].get<std::string>()) + " (verified)</li>";
    html += "</ol>";
  }
  html += "</body></html>";
  return Answer{200, html, "text/html; charset=utf-8"};
}

}  // namespace board
