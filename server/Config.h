#pragma once
// The board's settings: a small file of "name = value" lines ('#' starts a
// comment), then command-line options of the same names ("--name value"),
// which win. Nothing is listened on but loopback unless a setting says so.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace board {

struct BoardConfig {
  std::string address = "127.0.0.1";
  int port = 18730;
  // A libpq connection string ("host=... port=... dbname=... user=...");
  // a password belongs in ~/.pgpass or PGPASSWORD, never here.
  std::string database = "dbname=morvalen_board";
  int threads = 4;  // HTTP threads, each with its own database connection
  int workers = 0;  // replay workers started by "serve" beside the HTTP threads
  std::string replayer;      // the game's program; replays run it headless
  std::string rules;         // empty: asked of "<replayer> --version"
  std::string workerName;    // empty: host name and process id
  // Where workers make their scratch folders (empty: the system's temporary
  // folder); each sweeps there, at start, the folders of killed workers.
  std::string scratch;
  std::size_t maxRecordingBytes = 4u << 20;
  int replaySeconds = 60;
  int replayMemoryMb = 2048;
  int submitsPerTokenPerHour = 30;
  int submitsPerAddressPerHour = 120;
  int listLimit = 100;  // the most rows one list answers with
};

struct ParsedConfig {
  std::optional<BoardConfig> config;
  std::string mode;  // "serve", "work" or "init-db"
  std::string error;
  bool help = false;
};

// args without the program name: MODE [--config FILE] [--name value ...].
ParsedConfig parseBoardArgs(const std::vector<std::string>& args);
// Applies "name = value" lines to config; false and why on a bad line.
bool applyConfigText(const std::string& text, BoardConfig& config, std::string* error);
std::string boardUsage();

}  // namespace board
