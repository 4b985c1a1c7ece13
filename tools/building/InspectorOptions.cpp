/*
 * Turns the argument list into an options value or a one-line reason for refusing it. A single
 * pass over the arguments checks each value as it is read, and the first problem ends the parse;
 * whether the required options were present is checked after the loop.
 */
#include "tools/building/InspectorOptions.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// Accepts only a whole decimal number within lo and hi, both inclusive: "12x", " 12" and "+12" all
// fail. On failure *out is left untouched.
bool parseNumber(const std::string& text, long long lo, long long hi, long long* out) {
  long long value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return false;
  *out = value;
  return true;
}

}  // namespace

const char* InspectorOptions::usage() {
  return "usage: morvalen-building --seed S --floors N [--engine-seed E] [--json]";
}

std::optional<InspectorOptions> InspectorOptions::parse(const std::vector<std::string>& args,
                                                        std::string* error) {
  InspectorOptions options;
  // Separate flags are needed because 0 is a valid seed and so cannot mean "not given".
  bool haveSeed = false;
  bool haveFloors = false;
  auto fail = [error](std::string message) -> std::optional<InspectorOptions> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so help works without the required options, though an error in an earlier
      // argument still comes first.
      options.help = true;
      return options;
    }
    if (arg == "--json") {
      options.json = true;
      continue;
    }
    if (arg != "--seed" && arg != "--floors" && arg != "--engine-seed")
      return fail("unknown argument '" + arg + "'");
    if (i + 1 >= args.size()) return fail(arg + " needs a value");
    // Takes the next argument whatever it looks like, so "--seed --json" fails as a bad number.
    const std::string& value = args[++i];
    long long number = 0;
    if (arg == "--seed") {
      // Any 32-bit value, signed or unsigned: the game passes the clock's low 32 bits.
      if (haveSeed) return fail("--seed given twice");
      if (!parseNumber(value, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::uint32_t>::max(), &number)) {
        return fail("--seed must be a 32-bit integer, not '" + value + "'");
      }
      // The unsigned step keeps the low 32 bits: -1 and 4294967295 both give seed -1.
      options.seed = static_cast<int>(static_cast<std::uint32_t>(number));
      haveSeed = true;
    } else if (arg == "--floors") {
      if (haveFloors) return fail("--floors given twice");
      if (!parseNumber(value, 1, 9, &number))
        return fail("--floors must be a number from 1 to 9, not '" + value + "'");
      options.floors = static_cast<int>(number);
      haveFloors = true;
    } else {
      // The optional itself records that the value was given, so no extra flag is needed.
      if (options.engineSeed) return fail("--engine-seed given twice");
      if (!parseNumber(value, 0, std::numeric_limits<std::uint32_t>::max(), &number)) {
        return fail("--engine-seed must be an unsigned 32-bit integer, not '" + value + "'");
      }
      options.engineSeed = number;
    }
  }
  if (!haveSeed) return fail("--seed is required");
  if (!haveFloors) return fail("--floors is required");
  return options;
}
