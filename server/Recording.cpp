/*
 * Reads the header line and the optional footer of an uploaded recording and checks their form,
 * not whether the claims are true. parseRecording() first refuses control bytes, then splits the
 * first and the last line into words and checks each value's range. The lines between them are not
 * interpreted. The first fault ends the parse with nullopt and a reason.
 */
#include "server/Recording.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace board {
namespace {

// The number must fill the whole text, so "12x" and "" fail. out may already hold the new value
// when the range check fails, so use it only after true.
bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Splits at any run of white space, so the '\r' of a Windows line end disappears here.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

bool knownOutcome(std::string_view o) {
  return o == "target" || o == "died" || o == "stuck" || o == "running" || o == "quit";
}

// Takes 1 to 128 lower-case hex digits and ties the digest to no particular hash length.
bool plausibleDigest(std::string_view d) {
  if (d.empty() || d.size() > 128) return false;
  for (const char c : d)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<RecordingInfo> parseRecording(std::string_view text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<RecordingInfo> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so text in UTF-8 is accepted; it is not checked for validity.
    if ((u < 0x20 && c != '\n' && c != '\r' && c != '\t') || u == 0x7f)
      return fail("the recording holds bytes that are not text");
  }
  const std::size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos) return fail("the recording has one line only");
  const std::vector<std::string> first = words(text.substr(0, firstEnd));
  RecordingInfo info;
  if (first.empty() || first[0] != "morvalen-replay")
    return fail("not a recording (its first line does not start with \"morvalen-replay\")");
  long long n = 0;
  if (first.size() < 2 || !wholeNumber(first[1], 1, 1000, n)) return fail("the first line has no format number");
  info.header.format = static_cast<int>(n);
  // The rest of the first line is name/value pairs.
  if (first.size() % 2) return fail("the first line's names and values do not pair up");
  bool seenSeed = false, seenFloors = false, seenVersion = false;
  // Unknown names are passed over, and of a repeated name the last value wins. rules and commit
  // may be missing; the other three may not.
  for (std::size_t i = 2; i + 1 < first.size(); i += 2) {
    const std::string& key = first[i];
    const std::string& value = first[i + 1];
    if (key == "seed") {
      if (!wholeNumber(value, 0, 2147483647, n)) return fail("the first line's seed is not 0 .. 2147483647");
      info.header.seed = static_cast<std::uint32_t>(n);
      seenSeed = true;
    } else if (key == "floors") {
      // A "?" is accepted in place of a number, which is why floors is kept as text.
      if (value != "?" && !wholeNumber(value, 0, 99, n)) return fail("the first line's floors is not a number");
      info.header.floors = value;
      seenFloors = true;
    } else if (key == "version") {
      info.header.version = value;
      seenVersion = true;
    } else if (key == "rules") {
      info.header.rules = value;
    } else if (key == "commit") {
      info.header.commit = value;
    }
  }
  if (!seenSeed || !seenFloors || !seenVersion) return fail("the first line lacks its seed, floors or version");

  // The footer: the last line that is not empty.
  std::string_view rest = text.substr(firstEnd + 1);
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' ')) rest.remove_suffix(1);
  // No line break left means that rest is itself the last line.
  const std::size_t lastStart = rest.rfind('\n');
  const std::string_view last = lastStart == std::string_view::npos ? rest : rest.substr(lastStart + 1);
  const std::vector<std::string> end = words(last);
  // A last line that does not begin with "# end" is no error and leaves the footer unset. Once it
  // does, every part must be right.
  if (end.size() >= 2 && end[0] == "#" && end[1] == "end") {
    // Two marker words and four name/value pairs make ten, in this fixed order; unlike the header,
    // the footer admits no extra names.
    if (end.size() != 10 || end[2] != "digest" || end[4] != "outcome" || end[6] != "floor" || end[8] != "kills")
      return fail("the footer is not \"# end digest D outcome O floor N kills N\"");
    RecordingFooter footer;
    footer.digest = end[3];
    footer.outcome = end[5];
    if (!plausibleDigest(footer.digest)) return fail("the footer's digest is not hexadecimal");
    if (!knownOutcome(footer.outcome)) return fail("the footer's outcome '" + footer.outcome + "' is unknown");
    if (!wholeNumber(end[7], 0, 99, n)) return fail("the footer's floor is not a number");
    footer.floor = static_cast<int>(n);
    if (!wholeNumber(end[9], 0, 10000000, n)) return fail("the footer's kills is not a number");
    footer.kills = static_cast<int>(n);
    // Set only after all four values have passed, so a footer that is present is complete.
    info.footer = footer;
  }
  return info;
}

}  // namespace board
