/*
 * Turns the argument list into an Options value, or into one error line at the first argument that
 * does not fit. Each argument is split into a name and perhaps an inline value, looked up in two
 * lists of known names, and stored as a switch or with its value. Combinations that contradict
 * each other are refused only after the loop, so the order of the options does not matter. The
 * asset folder, the input script and the replay must already exist when the line is parsed; the
 * other paths are taken unchecked.
 */
#include "app/Options.h"

#include <charconv>
#include <filesystem>

#include "engine/base/Paths.h"

namespace {
// The ptr test refuses a tail: for "12x" from_chars stops at the x and still reports success.
// Signs, blanks and numbers beyond 64 bits fail as well. out may be written even when the result
// is false, as for "0".
bool positive(const std::string& text, std::uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out > 0;
}

// The command line is UTF-8 (on Windows too: SDL's entry converts it), so a
// folder named in any script reaches the file system as it was typed.
std::filesystem::path pathArg(const std::string& value) { return engine::paths::fromUtf8(value); }
}  // namespace

// Kept by hand beside the two name lists in parseOptions: a new option needs a line here too.
std::string usageText() {
  return "usage: morvalen [options]\n"
         "  --help             show this text\n"
         "  --version          print the version, the rules identifier and the commit\n"
         "  --headless         run without a window (the default when there is no display)\n"
         "  --frames N         stop after N frames (headless without it: 180)\n"
         "  --screenshot FILE  write the last frame as PNG\n"
         "  --data-dir DIR     keep the stored data in DIR\n"
         "  --assets DIR       read the asset pack from DIR\n"
         "  --input FILE       headless input script (touches and keys by frame)\n"
         "  --scene NAME       start in the named scene\n"
         "  --verbose          also print debug lines (scenes, runs, loading)\n"
         "  --trace            also print a line every frame\n"
         "  --seed N           fix every random source of the runs (0 .. 2147483647)\n"
         "  --record FILE      write the input of this session as a replay\n"
         "  --replay FILE      play a recorded session again, until it ends\n"
         "  --replay-any-build play a replay another build made (then check its digest)\n"
         "  --autoplay         let the bot play a run, until it ends\n"
         "  --digest           end with a hash of the run's state\n"
         "  --json             print the run's summary as one JSON line\n"
         "  --stats            print frame times (update, draw) and heap calls per frame at the end\n"
         "  --server URL       send finished runs to the shared board at URL (kept; \"\" for none)\n"
         "  --name NAME        the name runs are listed under on the shared board (kept)\n";
}

// Expects the arguments without the program's name, since args[0] is already read as an option.
// When a valued option is repeated, the last one wins.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options o;
  auto bad = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      if (auto eq = name.find('='); eq != std::string::npos) {
        // Splits at the first '=' only, so "--name=a=b" gives the value "a=b". "--server=" gives
        // an empty inline value, which is not the same as none: the next argument is then left
        // alone.
        inlineValue = name.substr(eq + 1);
        name.erase(eq);
      }
    }
    // A new option must be added to one of these lists and also to the assignments below; a name
    // that is only listed would be accepted and have no effect.
    const bool flag = name == "--help" || name == "--headless" || name == "--verbose" || name == "--trace" ||
                      name == "--digest" || name == "--json" || name == "--autoplay" || name == "--stats" ||
                      name == "--version" || name == "--replay-any-build";
    const bool valued = name == "--frames" || name == "--screenshot" || name == "--data-dir" ||
                        name == "--assets" || name == "--input" || name == "--scene" || name == "--seed" ||
                        name == "--record" || name == "--replay" || name == "--server" || name == "--name";
    if (!flag && !valued) return bad("unknown option '" + args[i] + "' (see --help)");
    if (flag) {
      if (inlineValue) return bad("option " + name + " takes no value");
      if (name == "--help") o.help = true;
      if (name == "--headless") o.headless = true;
      if (name == "--verbose") o.verbose = true;
      if (name == "--trace") o.trace = true;
      if (name == "--digest") o.digest = true;
      if (name == "--json") o.json = true;
      if (name == "--autoplay") o.autoplay = true;
      if (name == "--stats") o.stats = true;
      if (name == "--version") o.version = true;
      if (name == "--replay-any-build") o.replayAnyBuild = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Steps past the value so that the loop does not read it as an option. It is taken as it
      // stands, even if it starts with dashes.
      value = args[++i];
    } else {
      return bad("option " + name + " needs a value");
    }
    if (name == "--server") {
      // An empty value turns the board off, so it is allowed here.
      if (!value.empty() && value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
        return bad("option --server needs an http:// or https:// address, not '" + value + "'");
      o.server = value;
      continue;
    }
    if (value.empty()) return bad("option " + name + " needs a value");
    if (name == "--name") {
      o.boardName = value;
      continue;
    }
    if (name == "--frames") {
      std::uint64_t n = 0;
      if (!positive(value, n))
        return bad("option --frames needs a whole number above 0, not '" + value + "'");
      o.frames = n;
    } else if (name == "--screenshot") {
      o.screenshot = pathArg(value);
    } else if (name == "--data-dir") {
      o.dataDir = pathArg(value);
    } else if (name == "--assets") {
      std::error_code ec;
      // With an error code the check does not throw on a file system error; it yields false, and
      // the user gets the message below.
      if (!std::filesystem::is_directory(pathArg(value), ec))
        return bad("option --assets: '" + value + "' is not a folder");
      o.assetsDir = pathArg(value);
    } else if (name == "--input") {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(pathArg(value), ec))
        return bad("option --input: cannot read '" + value + "'");
      o.input = pathArg(value);
    } else if (name == "--scene") {
      o.scene = value;
    } else if (name == "--seed") {
      std::uint64_t n = 0;
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, n);
      // Not positive(), because 0 is a valid seed. The range is tested on the 64-bit number,
      // before the cast: 4294967296 would otherwise be cut down to 0. parseReplay accepts the same
      // range.
      if (ec != std::errc() || ptr != end || n > 2147483647u)
        return bad("option --seed needs a whole number from 0 to 2147483647, not '" + value + "'");
      o.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--record") {
      o.record = pathArg(value);
    } else if (name == "--replay") {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(pathArg(value), ec))
        return bad("option --replay: cannot read '" + value + "'");
      o.replay = pathArg(value);
    }
  }
  // The seed is tested for being given, not for its value, so --seed 0 clashes with --replay too.
  if (o.replay && (o.input || o.autoplay || o.seed))
    return bad(
        "option --replay takes its seed and input from the recording: no --input, --autoplay or --seed");
  if (o.replayAnyBuild && !o.replay) return bad("option --replay-any-build goes with --replay");
  if (o.autoplay && o.input) return bad("option --autoplay plays by itself: no --input");
  if (o.record && o.replay) return bad("option --record cannot record a replay; copy the file instead");
  return ParsedOptions{o, {}};
}
