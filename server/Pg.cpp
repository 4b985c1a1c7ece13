/*
 * Runs SQL over one libpq connection and creates the tables the board needs. Pg owns the
 * connection and PgResult the result, which is freed with its last copy. Failures are not thrown:
 * callers test ok() or connected() and then read error() or state().
 */
#include "server/Pg.h"

#include <cstdlib>

namespace board {

bool PgResult::ok() const {
  if (!r_) return false;
  const auto s = PQresultStatus(r_.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// A NULL cell reads as empty text and so gives 0; isNull() tells it from a real 0. The row and
// column must exist in a result that is not null.
long long PgResult::getInt(int row, int col) const { return std::atoll(PQgetvalue(r_.get(), row, col)); }

std::string PgResult::error() const { return r_ ? PQresultErrorMessage(r_.get()) : "no result"; }

std::string PgResult::state() const {
  if (!r_) return {};
  const char* s = PQresultErrorField(r_.get(), PG_DIAG_SQLSTATE);
  return s ? s : "";
}

// Blocks until the attempt ends. A failed connection still leaves an object that holds the error
// text, so the caller checks connected().
Pg::Pg(const std::string& conninfo) : conninfo_(conninfo) { conn_ = PQconnectdb(conninfo_.c_str()); }

Pg::~Pg() {
  if (conn_) PQfinish(conn_);
}

bool Pg::connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

std::string Pg::error() const { return conn_ ? PQerrorMessage(conn_) : "no connection"; }

bool Pg::ensure() {
  if (connected()) return true;
  if (conn_) PQreset(conn_);
  else conn_ = PQconnectdb(conninfo_.c_str());
  return connected();
}

PgResult Pg::exec(const std::string& sql, const std::vector<Param>& params) {
  // These pointers borrow from params, which must stay unchanged until the last run(). A null
  // pointer is sent as SQL NULL.
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
  auto run = [&] {
    // With no types given the server infers them from the statement; values and results both
    // travel as text.
    return PgResult(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                 nullptr, nullptr, 0));
  };
  // Outside a transaction a statement that met a lost connection (the
  // database restarted) is sent once more on a new one; inside one it
  // cannot be, and the caller sees the failure.
  const bool idle = conn_ && PQtransactionStatus(conn_) == PQTRANS_IDLE;
  PgResult result = run();
  // An ordinary SQL error, such as a unique violation, leaves the connection good and is not sent
  // again.
  if (!result.ok() && idle && conn_ && PQstatus(conn_) == CONNECTION_BAD) {
    PQreset(conn_);
    if (connected()) result = run();
  }
  return result;
}

bool createSchema(Pg& db, std::string* error) {
  // The advisory lock lasts until the transaction ends and makes processes that start together
  // take turns. IF NOT EXISTS leaves an existing table as it is, so a column added here does not
  // reach an old database. The board_runs_one_daily index allows a player one daily run per day,
  // whatever its status.
  static const char* kSchema = R"SQL(
BEGIN;
SELECT pg_advisory_xact_lock(7335012);
CREATE TABLE IF NOT EXISTS board_players (
  id bigserial PRIMARY KEY,
  name text NOT NULL UNIQUE,
  token_hash text NOT NULL UNIQUE,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE IF NOT EXISTS board_runs (
  id bigserial PRIMARY KEY,
  player_id bigint NOT NULL REFERENCES board_players(id),
  address inet,
  submitted_at timestamptz NOT NULL DEFAULT now(),
  day date NOT NULL,
  daily boolean NOT NULL,
  seed bigint NOT NULL,
  outcome text NOT NULL,
  floor integer NOT NULL,
  kills integer NOT NULL,
  gold integer NOT NULL,
  digest text NOT NULL,
  rules text NOT NULL,
  version text NOT NULL,
  recording text NOT NULL,
  upload_sha256 text NOT NULL,  -- of the claim and the recording: a retry is known

  status text NOT NULL DEFAULT 'queued' CHECK (status IN ('queued', 'verified', 'rejected')),
  reason text,
  checked_at timestamptz,
  checked_by text,
  UNIQUE (player_id, upload_sha256)
);
CREATE UNIQUE INDEX IF NOT EXISTS board_runs_one_daily ON board_runs (player_id, day) WHERE daily;
CREATE INDEX IF NOT EXISTS board_runs_queue ON board_runs (id) WHERE status = 'queued';
CREATE INDEX IF NOT EXISTS board_runs_all_time ON board_runs (kills DESC, floor DESC, id) WHERE status = 'verified';
CREATE INDEX IF NOT EXISTS board_runs_by_day ON board_runs (day, kills DESC, floor DESC, id)
  WHERE status = 'verified' AND daily;
CREATE INDEX IF NOT EXISTS board_runs_by_player ON board_runs (player_id, submitted_at);
CREATE INDEX IF NOT EXISTS board_runs_by_address ON board_runs (address, submitted_at);
CREATE TABLE IF NOT EXISTS board_checks (
  id bigserial PRIMARY KEY,
  run_id bigint NOT NULL REFERENCES board_runs(id),
  worker text NOT NULL,
  verified boolean NOT NULL,
  reason text,
  replay_ms integer NOT NULL,
  checked_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS board_checks_by_run ON board_checks (run_id);
COMMIT;
)SQL";
  // PQexec takes several statements in one string, which exec() cannot. It stops at the first
  // error; otherwise the result is that of COMMIT.
  PGresult* r = PQexec(db.raw(), kSchema);
  const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok && error) *error = r ? PQresultErrorMessage(r) : db.error();
  if (r) PQclear(r);
  if (!ok) {
    // A failed statement leaves the transaction open and aborted, and the connection would refuse
    // further work until it is rolled back.
    PGresult* rollback = PQexec(db.raw(), "ROLLBACK");
    if (rollback) PQclear(rollback);
  }
  return ok;
}

}  // namespace board
