/*
 * Translates between input events and their one-line text form. load reads a file and hands it to
 * parse, which strips comments, splits each line into words and lets parseLine choose the event by
 * its verb; the first bad line ends the whole parse. format writes one event in the same grammar,
 * so recorded events can be read again.
 */
#include "engine/platform/InputScript.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/base/FileUtil.h"
#include "engine/scene/KeyCode.h"

namespace engine {

namespace {
// The whole word must be the number: "12x" fails in both branches because characters are left
// over. A value too large for an integer type, or a minus sign before an unsigned one, fails too.
template <typename T>
bool number(const std::string& word, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // Not every standard library has from_chars for floats (the web build's
    // libc++ has not); strtod in the C locale reads the same plain numbers.
    if (word.empty() || word[0] == '+' || std::isspace(static_cast<unsigned char>(word[0]))) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || errno == ERANGE) return false;
    // strtod also reads "inf" and "nan", so callers must check the range or finiteness themselves.
    out = static_cast<T>(value);
    return true;
  } else {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

bool keyCode(const std::string& word, int& code) {
  if (word == "escape" || word == "back")
    code = kKeyBack;
  else if (word == "enter")
    code = kKeyEnter;
  else if (word == "space")
    code = kKeySpace;
  else
    return number(word, code);
  return true;
}

// Hex keeps typed text in one word: a space would split it, and a '#' would start a comment.
std::string toHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // As a signed char, a byte above 127 would give a negative index into digits.
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool fromHex(const std::string& word, std::string& out) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // Two digits make one byte, so the length must be even and the limit counts double.
  if (word.empty() || word.size() % 2 || word.size() > 2 * InputScript::kMaxTextBytes) return false;
  out.clear();
  for (std::size_t i = 0; i < word.size(); i += 2) {
    const int hi = value(word[i]), lo = value(word[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "4a" gives 4 * 16 + 10 = 74, the letter J.
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// False means only that the verb is no touch; kind is then unchanged and parseLine tries the other
// verbs.
bool touchKind(const std::string& word, InputEvent::Kind& kind) {
  if (word == "down")
    kind = InputEvent::Kind::TouchDown;
  else if (word == "move")
    kind = InputEvent::Kind::TouchMove;
  else if (word == "up")
    kind = InputEvent::Kind::TouchUp;
  else if (word == "cancel")
    kind = InputEvent::Kind::TouchCancel;
  else
    return false;
  return true;
}

// One line's event; false with the reason in `why`.
bool parseLine(const std::vector<std::string>& w, InputEvent& event, std::string& why) {
  // w[0] must exist, which parse ensures by skipping blank lines. The comma expression stores the
  // reason and then returns false.
  if (!number(w[0], event.frame)) return why = "'" + w[0] + "' is not a frame number", false;
  if (w.size() < 2) return why = "no event after the frame number", false;
  const std::string& verb = w[1];
  if (touchKind(verb, event.kind)) {
    float x = 0, y = 0;
    if (w.size() != 5) return why = "a touch needs: <frame> " + verb + " <id> <x> <y>", false;
    if (!number(w[2], event.id)) return why = "'" + w[2] + "' is not a touch id", false;
    if (!number(w[3], x) || !number(w[4], y) || !std::isfinite(x) || !std::isfinite(y))
      return why = "bad touch location", false;
    event.location = {x, y};
    return true;
  }
  if (verb == "key") {
    if (w.size() != 4 || (w[2] != "down" && w[2] != "up"))
      return why = "a key needs: <frame> key down|up <code>", false;
    event.kind = w[2] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    if (!keyCode(w[3], event.code)) return why = "'" + w[3] + "' is not a key code", false;
    return true;
  }
  if (verb == "text") {
    if (w.size() != 3) return why = "typed text needs: <frame> text <hex>", false;
    event.kind = InputEvent::Kind::Text;
    if (!fromHex(w[2], event.text)) return why = "'" + w[2] + "' is not text in hex", false;
    return true;
  }
  if (verb == "stick") {
    float x = 0, y = 0;
    if (w.size() != 4) return why = "a stick needs: <frame> stick <x> <y>", false;
    // Written as !(... <= 1) rather than > 1 so that NaN, which fails every comparison, is refused
    // as well.
    if (!number(w[2], x) || !number(w[3], y) || !(std::fabs(x) <= 1.0f) || !(std::fabs(y) <= 1.0f))
      return why = "a stick's axes are numbers from -1 to 1", false;
    event.kind = InputEvent::Kind::Stick;
    event.location = {x, y};
    return true;
  }
  // These verbs take no arguments; with extra words they fall through to the unknown event error.
  const bool single = w.size() == 2;
  if (verb == "background" && single) return event.kind = InputEvent::Kind::Background, true;
  if (verb == "foreground" && single) return event.kind = InputEvent::Kind::Foreground, true;
  if (verb == "quit" && single) return event.kind = InputEvent::Kind::Quit, true;
  return why = "unknown event '" + verb + "'", false;
}
}  // namespace

std::optional<std::vector<InputEvent>> InputScript::parse(std::string_view text, std::string* error) {
  std::vector<InputEvent> events;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Cutting at '#' allows a comment after an event as well as on a line of its own.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Blank and comment lines yield no event but still count, so the line number in an error
    // matches the file.
    if (w.empty()) continue;
    // A new event for each line keeps fields such as text or location from carrying over from the
    // line before.
    InputEvent event;
    std::string why;
    if (!parseLine(w, event, why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    events.push_back(event);
  }
  return events;
}

std::optional<std::vector<InputEvent>> InputScript::load(const std::filesystem::path& file,
                                                         std::string* error) {
  std::string why;
  const std::optional<std::string> text = readFile(file, kMaxFileBytes, &why);
  if (!text) {
    if (error) *error = why;
    return std::nullopt;
  }
  auto events = parse(*text, error);
  // Adds the file name in front of the line number parse reported; a reading failure has returned
  // already with its own reason.
  if (!events && error) *error = file.string() + ", " + *error;
  return events;
}

std::string InputScript::format(const InputEvent& e) {
  // The shortest text that reads back as the same float.
  // (printf's %g at rising precision: not every standard library has a
  // floating-point to_chars.)
  auto real = [](float v) {
    // parseLine refuses infinities and NaN, so they are written as 0 to keep the line readable.
    if (!std::isfinite(v)) return std::string("0");
    char buffer[32];
    // Whole numbers as such (%g would write 1250 as 1.25e+03).
    if (v == std::trunc(v) && std::fabs(v) < 1e7f) {
      std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(v));
      return std::string(buffer);
    }
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with an
    // exact match at the latest there. 0.1f already stops at precision 1 with "0.1".
    for (int precision = 1; precision <= 9; ++precision) {
      std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
      if (std::strtof(buffer, nullptr) == v) break;
    }
    return std::string(buffer);
  };
  // Each form starts with the frame number; no line break is added, so that is up to the caller.
  std::string line = std::to_string(e.frame) + " ";
  auto touch = [&](const char* verb) {
    return line + verb + " " + std::to_string(e.id) + " " + real(e.location.x) + " " + real(e.location.y);
  };
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::TouchDown:
      return touch("down");
    case Kind::TouchMove:
      return touch("move");
    case Kind::TouchUp:
      return touch("up");
    case Kind::TouchCancel:
      return touch("cancel");
    case Kind::KeyDown:
      return line + "key down " + std::to_string(e.code);
    case Kind::KeyUp:
      return line + "key up " + std::to_string(e.code);
    case Kind::Text:
      return line + "text " + toHex(e.text);
    case Kind::Stick:
      return line + "stick " + real(e.location.x) + " " + real(e.location.y);
    case Kind::Background:
      return line + "background";
    case Kind::Foreground:
      return line + "foreground";
    case Kind::Quit:
      return line + "quit";
  }
  // Reached only when kind holds a value outside the cases above.
  return line + "quit";
}

}  // namespace engine
