#pragma once
// A thin owner of one libpq connection. Every statement with outside values
// goes through exec(sql, params): the values travel as parameters, never as
// SQL text.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board {

class PgResult {
 public:
  explicit PgResult(PGresult* r) : r_(r, &PQclear) {}
  bool ok() const;
  int rows() const { return r_ ? PQntuples(r_.get()) : 0; }
  bool isNull(int row, int col) const { return PQgetisnull(r_.get(), row, col); }
  std::string get(int row, int col) const { return PQgetvalue(r_.get(), row, col); }
  long long getInt(int row, int col) const;
  std::string error() const;
  // The five-character SQLSTATE, e.g. "23505" for a unique violation.
  std::string state() const;

 private:
  std::shared_ptr<PGresult> r_;
};

using Param = std::optional<std::string>;  // nullopt: SQL NULL

class Pg {
 public:
  explicit Pg(const std::string& conninfo);
  ~Pg();
  Pg(const Pg&) = delete;
  Pg& operator=(const Pg&) = delete;

  bool connected() const;
  std::string error() const;
  // Reconnects after the server went away; true when the link works.
  bool ensure();
  PgResult exec(const std::string& sql, const std::vector<Param>& params = {});
  PGconn* raw() { return conn_; }

 private:
  std::string conninfo_;
  PGconn* conn_ = nullptr;
};

// Creates the board's tables and indexes when missing (any number of
// processes may call it at once). false and why on failure.
bool createSchema(Pg& db, std::string* error);

}  // namespace board
