/*
 * Builds the board's configuration from a config file and the command line. Both sources end in
 * the same setter, so a setting has one name, one range and one error text wherever it is written.
 * The arguments are walked twice, first for the files and then for the options, which makes
 * options override files. A configuration is handed out only when the mode, all settings and the
 * need for a replayer have been checked; otherwise the result carries an error, or the wish for
 * help.
 */
#include "server/Config.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace board {
namespace {

// The carriage return is in the set because getline leaves it on lines that end in CR LF. Text of
// blanks alone gives an empty string.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// from_chars takes no leading blank or plus sign, and ptr must reach the end, so "12x" fails; a
// value too big for long long fails through ec. out may be written even when the range check
// fails, so use it only after true.
bool number(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && out >= low && out <= high;
}

// One setting; false and why when the name is unknown or the value bad.
bool set(BoardConfig& c, const std::string& name, const std::string& value, std::string* error) {
  // Returns false so that a check can report and leave in one statement.
  auto bad = [&](const std::string& why) {
    if (error) *error = "setting " + name + ": " + why;
    return false;
  };
  long long n = 0;
  // Leaves the parsed value in n, which the branches read only after this returned true. Both
  // bounds are included.
  auto whole = [&](long long low, long long high) {
    if (number(value, low, high, n)) return true;
    bad("needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + value +
        "'");
    return false;
  };
  if (name == "address") {
    if (value.empty()) return bad("needs an address");
    c.address = value;
  } else if (name == "port") {
    if (!whole(0, 65535)) return false;  // 0: any free port (printed when listening)
    c.port = static_cast<int>(n);
  } else if (name == "database") {
    c.database = value;
  } else if (name == "threads") {
    if (!whole(1, 256)) return false;
    c.threads = static_cast<int>(n);
  } else if (name == "workers") {
    if (!whole(0, 256)) return false;
    c.workers = static_cast<int>(n);
  } else if (name == "replayer") {
    c.replayer = value;
  } else if (name == "rules") {
    c.rules = value;
  } else if (name == "worker-name") {
    c.workerName = value;
  } else if (name == "scratch") {
    c.scratch = value;
  } else if (name == "max-recording-kb") {
    // The setting is in KiB and the field in bytes: 4096 becomes 4194304. The upper bound is 64
    // MiB.
    if (!whole(1, 64 * 1024)) return false;
    c.maxRecordingBytes = static_cast<std::size_t>(n) * 1024;
  } else if (name == "replay-seconds") {
    if (!whole(1, 3600)) return false;
    c.replaySeconds = static_cast<int>(n);
  } else if (name == "replay-memory-mb") {
    // 0: no limit, for a sanitizer build of the game (it reserves terabytes
    // of address space that it never uses).
    if (!whole(0, 1 << 20)) return false;
    // The range above lets 0 through as "no limit"; this closes the gap from 1 to 63.
    if (n > 0 && n < 64) return bad("needs 0 (no limit) or at least 64");
    c.replayMemoryMb = static_cast<int>(n);
  } else if (name == "submits-per-token-per-hour") {
    if (!whole(1, 1000000)) return false;
    c.submitsPerTokenPerHour = static_cast<int>(n);
  } else if (name == "submits-per-address-per-hour") {
    if (!whole(1, 1000000)) return false;
    c.submitsPerAddressPerHour = static_cast<int>(n);
  } else if (name == "list-limit") {
    if (!whole(1, 1000)) return false;
    c.listLimit = static_cast<int>(n);
  } else {
    if (error) *error = "unknown setting '" + name + "' (see --help)";
    return false;
  }
  return true;
}

}  // namespace

// Changes config line by line and stops at the first bad one, with the settings before it already
// applied. parseBoardArgs therefore works on a local configuration that it drops on failure.
bool applyConfigText(const std::string& text, BoardConfig& config, std::string* error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank and comment lines are skipped, so the number in a message is the line
    // an editor shows.
    ++number;
    // A hash sign starts a comment anywhere in the line, so a value given in a file cannot contain
    // one.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    // Only the first equals sign splits the line, so "database = dbname=morvalen_board" gives the
    // value "dbname=morvalen_board".
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      if (error) *error = "line " + std::to_string(number) + ": not \"name = value\"";
      return false;
    }
    std::string why;
    if (!set(config, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), &why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

// The names and defaults are plain text, not taken from the setter: a setting added or changed
// there has to be changed here by hand.
std::string boardUsage() {
  return "usage: morvalen-board MODE [--config FILE] [--SETTING VALUE ...]\n"
         "modes:\n"
         "  serve    answer HTTP (and run --workers replay workers beside it)\n"
         "  work     only replay queued runs (as many processes and machines as you like)\n"
         "  init-db  create the tables and stop\n"
         "settings (in the config file as \"name = value\"):\n"
         "  address                       listen address (127.0.0.1)\n"
         "  port                          listen port (18730; 0: any free one)\n"
         "  database                      libpq connection string (dbname=morvalen_board)\n"
         "  threads                       HTTP threads (4)\n"
         "  workers                       replay workers in \"serve\" (0); \"work\" runs 1 unless set\n"
         "  replayer                      the game's program, run as --headless --replay FILE --json --digest\n"
         "  rules                         rules identifier to accept (default: from \"replayer --version\")\n"
         "  worker-name                   name in the checks table (host:pid)\n"
         "  scratch                       folder of the workers' scratch folders (the system's temporary one)\n"
         "  max-recording-kb              largest recording accepted (4096)\n"
         "  replay-seconds                wall-clock limit of one replay (60)\n"
         "  replay-memory-mb              address-space limit of one replay (2048; 0: none)\n"
         "  submits-per-token-per-hour    (30)\n"
         "  submits-per-address-per-hour  (120)\n"
         "  list-limit                    most rows a list answers with (100)\n";
}

// On success config is filled in. Help returns before the mode is checked, so it works without
// one.
ParsedConfig parseBoardArgs(const std::vector<std::string>& args) {
  ParsedConfig out;
  // Clears the configuration along with setting the error, so a caller cannot get both.
  auto bad = [&](std::string why) {
    out.config.reset();
    out.error = std::move(why);
    return out;
  };
  BoardConfig config;
  std::size_t i = 0;
  // The mode counts only as the first argument, and i then stands on the first option for both
  // passes.
  if (!args.empty() && args[0].rfind("--", 0) != 0) out.mode = args[i++];
  // The file first, so that options win whatever their order.
  for (std::size_t k = i; k < args.size(); ++k) {
    if (args[k] == "--help") {
      out.help = true;
      return out;
    }
    // Several files are applied in the order given, the later one winning. With "--port 9000
    // --config FILE" and "port = 80" in the file, the port ends as 9000, since the second pass
    // comes after.
    if (args[k] == "--config") {
      if (k + 1 >= args.size()) return bad("option --config needs a file");
      std::ifstream in(args[k + 1]);
      if (!in) return bad("option --config: cannot read '" + args[k + 1] + "'");
      std::stringstream text;
      text << in.rdbuf();
      std::string why;
      if (!applyConfigText(text.str(), config, &why)) return bad(args[k + 1] + ": " + why);
    }
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) return bad("unexpected argument '" + a + "' (see --help)");
    // Options come in pairs, with no bare switches besides --help, which the first pass has
    // already dealt with.
    if (i + 1 >= args.size()) return bad("option " + a + " needs a value");
    const std::string value = args[++i];
    // The file was applied in the first pass; here its pair is only stepped over.
    if (a == "--config") continue;
    std::string why;
    if (!set(config, a.substr(2), value, &why)) return bad(why);
  }
  if (out.mode != "serve" && out.mode != "work" && out.mode != "init-db")
    return bad(out.mode.empty() ? "no mode given (serve, work or init-db; see --help)"
                                : "unknown mode '" + out.mode + "' (serve, work or init-db)");
  // Has to come before the replayer check, so that "work" without a workers setting still demands
  // a replayer.
  if (out.mode == "work" && config.workers == 0) config.workers = 1;
  if (config.workers > 0 && config.replayer.empty()) return bad("replay workers need the setting replayer");
  out.config = config;
  return out;
}

}  // namespace board
