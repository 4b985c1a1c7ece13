/*
 * Writes recorded sessions as text and reads them back. ReplayWriter puts the text into a file
 * event by event, ReplayBuffer gathers the same text in memory, and parseReplay takes it apart,
 * with loadReplay fetching the file first. The number of floors is not known when the header is
 * made, so both recorders keep a two-character field for it: the writer seeks back to it in
 * close(), the buffer fills it in for each finished copy. Both need open() first, and both drop
 * events that follow a quit.
 */
#include "app/Replay.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/base/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kMagic = "morvalen-replay";
constexpr const char* kStoreTag = "# store ";

std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The bytes must be unsigned: a negative char would shift to a negative index into digits.
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The reverse of toHex, so only lower-case digits are taken: "4a" gives 4 * 16 + 10 = 74. An empty
// text gives an empty string, not nullopt, which keeps an empty store apart from "none".
std::optional<std::string> fromHex(const std::string& text) {
  if (text.size() % 2) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace

namespace {

constexpr const char* kEndTag = "# end ";

bool wholeNumber(const std::string& word, int& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0;
}

bool isDigest(const std::string& word) {
  return word.size() == 16 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::optional<ReplayEnd> parseEnd(const std::string& line) {
  std::istringstream words(line);
  std::string hash, tag, digestWord, outcomeWord, floorWord, floor, killsWord, kills, more;
  ReplayEnd end;
  // The two numbers are read as words so that wholeNumber can refuse "3x"; reading an int would
  // stop after the 3 and leave the x for the next word.
  words >> hash >> tag >> digestWord >> end.digest >> outcomeWord >> end.outcome >> floorWord >> floor >>
      killsWord >> kills;
  // Reading one word more must fail: anything after the kills makes the line invalid.
  if (!words || (words >> more) || digestWord != "digest" || outcomeWord != "outcome" ||
      floorWord != "floor" || killsWord != "kills")
    return std::nullopt;
  const bool known = end.outcome == "target" || end.outcome == "died" || end.outcome == "stuck" ||
                     end.outcome == "running" || end.outcome == "quit";
  if (!isDigest(end.digest) || !known || !wholeNumber(floor, end.floor) || !wholeNumber(kills, end.kills))
    return std::nullopt;
  return end;
}

}  // namespace

// parseEnd expects exactly these words in this order, so the two must change together.
std::string ReplayEnd::line() const {
  return std::string(kEndTag) + "digest " + digest + " outcome " + outcome + " floor " +
         std::to_string(floor) + " kills " + std::to_string(kills);
}

std::optional<Replay> parseReplay(const std::string& input, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Replay> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Lines may end in CR LF, as input scripts may.
  std::string text;
  text.reserve(input.size());
  // Only a CR right before an LF is dropped. One at the very end stays, and the text then counts
  // as cut off in its last line.
  for (std::size_t i = 0; i < input.size(); ++i)
    if (input[i] != '\r' || i + 1 == input.size() || input[i + 1] != '\n') text += input[i];
  Replay replay;
  // A last line without its line end was cut off on the way to the disk: it
  // is left out, whatever it would read as ("12 move 0 10" of "12 move 0 105 60").
  if (!text.empty() && text.back() != '\n') {
    const std::string::size_type lastEnd = text.rfind('\n');
    replay.cutLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (lastEnd == std::string::npos) {
      if (text.rfind(kMagic, 0) == 0) return fail("the replay is cut off in its first line");
      // Without the magic word this is no cut-off replay but some other text; emptied, it fails
      // the magic check below with the fitting message.
      text.clear();
    } else {
      text.erase(lastEnd + 1);
    }
  }
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::istringstream words(lines.empty() ? std::string() : lines[0]);
  std::string magic, seedWord, floorsWord, versionWord, rulesWord, commitWord, floors;
  int format = 0;
  long long seed = -1;
  words >> magic;
  if (magic != kMagic) return fail("not a replay (its first line does not start with \"morvalen-replay\")");
  if (!(words >> format)) return fail("no format version on the first line");
  if (format != kReplayFormat)
    return fail("a replay of format " + std::to_string(format) + "; this build plays format " +
                std::to_string(kReplayFormat) + " only");
  // Read as long long so that a negative or too large seed is seen here, before the cast to 32
  // bits.
  if (!(words >> seedWord >> seed) || seedWord != "seed" || seed < 0 || seed > 2147483647)
    return fail("the first line has no valid seed");
  // Read as a word because it may be "?". The recorders pad the field to two characters, and >>
  // skips the padding of " 7".
  if (!(words >> floorsWord >> floors) || floorsWord != "floors") return fail("the first line has no floors");
  if (!(words >> versionWord >> replay.header.gameVersion) || versionWord != "version")
    return fail("the first line has no game version");
  if (!(words >> rulesWord >> replay.header.rules) || rulesWord != "rules")
    return fail("the first line has no rules identifier");
  if (!(words >> commitWord >> replay.header.commit) || commitWord != "commit")
    return fail("the first line has no commit");
  replay.header.seed = static_cast<std::uint32_t>(seed);
  replay.header.floors = floors == "?" ? 0 : std::atoi(floors.c_str());

  if (lines.size() < 2 || lines[1].rfind(kStoreTag, 0) != 0)
    return fail("line 2 is not the stored data (\"# store ...\")");
  const std::string store = lines[1].substr(std::string(kStoreTag).size());
  if (store != "none") {
    replay.header.store = fromHex(store);
    if (!replay.header.store) return fail("line 2: the stored data is not hex");
  }
  // The recording's end, after its last event.
  for (std::size_t i = lines.size(); i-- > 2;) {
    // Going up from the last line, only the first one that is not blank is judged: blank lines may
    // follow the end line, but an end line with an event after it is not taken as the end.
    if (lines[i].find_first_not_of(" \t") == std::string::npos) continue;
    if (lines[i].rfind(kEndTag, 0) == 0) {
      replay.end = parseEnd(lines[i]);
      if (!replay.end)
        return fail(
            "line " + std::to_string(i + 1) +
            ": not an end line (\"# end digest <16 hex digits> outcome <outcome> floor <N> kills <N>\")");
    }
    break;
  }
  // The rest is an input script; its line numbers count from line 3.
  std::string script;
  // The end line is passed along as well, so the script parser has to accept it.
  for (std::size_t i = 2; i < lines.size(); ++i) script += lines[i] + "\n";
  std::string scriptError;
  auto events = engine::InputScript::parse(script, &scriptError);
  if (!events) {
    // "line N: ..." of the script is line N + 2 of the file.
    int number = 0;
    if (std::sscanf(scriptError.c_str(), "line %d:", &number) == 1) {
      const std::string::size_type colon = scriptError.find(':');
      scriptError = "line " + std::to_string(number + 2) + scriptError.substr(colon);
    }
    return fail(scriptError);
  }
  // A second pass over the raw lines, where the file's own line numbers are at hand. Lines that do
  // not begin with a number are skipped; frame 5184000 itself still passes.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::istringstream line(lines[i]);
    std::uint64_t frame = 0;
    if (line >> frame && frame > kMaxReplayFrames)
      return fail("line " + std::to_string(i + 1) + ": frame " + std::to_string(frame) +
                  " is later than any recording reaches (" + std::to_string(kMaxReplayFrames) +
                  " frames, a day of play)");
  }
  replay.events = std::move(*events);
  return replay;
}

std::optional<Replay> loadReplay(const std::filesystem::path& file, std::string* error) {
  // The stored data rides along in hex: room for the largest store twice over
  // beside the longest input script.
  constexpr std::size_t kMaxReplayBytes =
      2 * engine::KeyValueStore::kMaxFileBytes + engine::InputScript::kMaxFileBytes;
  std::string why;
  const std::optional<std::string> text = engine::readFile(file, kMaxReplayBytes, &why);
  if (!text) {
    if (error) *error = why.empty() ? "cannot read " + file.string() : why;
    return std::nullopt;
  }
  auto replay = parseReplay(*text, error);
  // parseReplay knows only the text, so the file's name is put before its message here.
  if (!replay && error) *error = file.string() + ": " + *error;
  return replay;
}

// Closes the file but adds no quit and no end line, so a recording dropped without close() looks
// like one cut off by a crash.
ReplayWriter::~ReplayWriter() {
  if (file_) std::fclose(file_);
}

bool ReplayWriter::open(const std::filesystem::path& file, const ReplayHeader& header, std::string* error) {
  quit_ = false;  // a writer closed before may record again
  floors_ = 0;
#ifdef _WIN32
  file_ = _wfopen(file.c_str(), L"wb");
#else
  file_ = std::fopen(file.c_str(), "wb");
#endif
  if (!file_) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  std::fprintf(file_, "%s %d seed %u floors ", kMagic, kReplayFormat, header.seed);
  // Must be taken between the two prints: the offset then points at the " ?" that close()
  // overwrites.
  floorsAt_ = std::ftell(file_);
  std::fprintf(file_, " ? version %s rules %s commit %s\n", header.gameVersion.c_str(), header.rules.c_str(),
               header.commit.c_str());
  std::fprintf(file_, "%s%s\n", kStoreTag, header.store ? toHex(*header.store).c_str() : "none");
  std::fflush(file_);
  return true;
}

void ReplayWriter::add(const engine::InputEvent& event) {
  if (!file_ || quit_) return;
  std::fprintf(file_, "%s\n", engine::InputScript::format(event).c_str());
  std::fflush(file_);
  // Tells close() that the quit line is already there, so that it does not write a second one.
  if (event.kind == engine::InputEvent::Kind::Quit) quit_ = true;
}

bool ReplayWriter::close(std::uint64_t endFrame, const ReplayEnd& end) {
  if (!file_) return false;
  // The quit and end lines go out before the seek below; after it, they would overwrite the
  // header.
  if (!quit_) std::fprintf(file_, "%llu quit\n", static_cast<unsigned long long>(endFrame));
  std::fprintf(file_, "%s\n", end.line().c_str());
  // Only 1 to 99 fit the two characters, 7 as " 7"; a third digit would run into the blank before
  // "version". Otherwise the " ?" stays.
  if (floors_ > 0 && floors_ < 100 && floorsAt_ >= 0 && std::fseek(file_, floorsAt_, SEEK_SET) == 0)
    std::fprintf(file_, "%2d", floors_);
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}

// The first line is kept in two parts, around the floors field, so that finished() can put any
// number between them. What was recorded before is discarded.
void ReplayBuffer::open(const ReplayHeader& header, std::uint64_t baseFrame) {
  head_ = std::string(kMagic) + " " + std::to_string(kReplayFormat) + " seed " + std::to_string(header.seed) +
          " floors ";
  rest_ = " version " + header.gameVersion + " rules " + header.rules + " commit " + header.commit + "\n" +
          kStoreTag + (header.store ? toHex(*header.store) : std::string("none")) + "\n";
  events_.clear();
  base_ = baseFrame;
  quit_ = false;
  open_ = true;
}

void ReplayBuffer::add(const engine::InputEvent& event) {
  if (!open_ || quit_) return;
  engine::InputEvent stamped = event;
  // Frames count from the start of this recording: with base 500, an event at 620 is stamped 120.
  // An earlier event gets 0, as the unsigned difference would wrap around to a huge frame.
  stamped.frame = event.frame >= base_ ? event.frame - base_ : 0;
  events_ += engine::InputScript::format(stamped);
  events_ += '\n';
  if (event.kind == engine::InputEvent::Kind::Quit) quit_ = true;
}

// Changes nothing in the buffer, so recording goes on and a later call gives a longer copy. The
// quit frame is shifted like the events: base 500 and end 800 give "300 quit". Empty if the buffer
// is not open.
std::string ReplayBuffer::finished(std::uint64_t endFrame, const ReplayEnd& end, int floors) const {
  if (!open_) return {};
  char field[8] = " ?";
  if (floors > 0 && floors < 100) std::snprintf(field, sizeof field, "%2d", floors);
  std::string text = head_ + field + rest_ + events_;
  if (!quit_) text += std::to_string(endFrame > base_ ? endFrame - base_ : 0) + " quit\n";
  return text + end.line() + "\n";
}
