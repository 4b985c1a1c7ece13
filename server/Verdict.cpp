/*
 * Decides whether a claimed run is accepted, in stages that go from cheap to costly. Claim text is
 * parsed and range-checked; precheck then compares the claim with the recording's header and
 * footer, and yields a verdict only to reject; judgeReplay weighs how the game process ended, its
 * exit status and the JSON summary it printed. The first failed test decides, and its reason
 * starts with the field or stage concerned. Only the end of judgeReplay returns a verified
 * verdict. The functions keep no state between calls.
 */
#include "server/Verdict.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace board {
namespace {

using nlohmann::json;

// Both values share one type, which is why judgeReplay casts the claim's numbers to long long
// before passing them beside a number read from JSON.
template <class T>
std::string mismatch(const char* field, const T& claimed, const T& found, const char* where) {
  std::ostringstream out;
  out << field << ": claimed " << claimed << ", " << where << " " << found;
  return out.str();
}

Verdict reject(std::string reason) { return Verdict{false, std::move(reason)}; }

// The last line of the output that is a JSON object.
std::optional<json> summaryOf(const std::string& output) {
  // Plain text lines are passed over, and a later object replaces an earlier one. Parsing with
  // exceptions off marks a broken line as discarded, so a last line that was cut short leaves the
  // object before it as the summary.
  std::istringstream lines(output);
  std::optional<json> last;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) last = std::move(parsed);
  }
  return last;
}

}  // namespace

std::optional<Claim> parseClaim(const std::string& text, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Claim> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("the claim is not a JSON object");
  return claimFromJson(j, error);
}

std::optional<Claim> claimFromJson(const nlohmann::json& j, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Claim> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!j.is_object()) return fail("the claim is not a JSON object");
  // The returned string is the reason for a failure, so nullopt means success here, the reverse of
  // the enclosing function. A missing or null optional field succeeds with 0.
  auto number = [&](const char* key, long long low, long long high, bool required,
                    long long& out) -> std::optional<std::string> {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
      if (required) return std::string("the claim has no ") + key;
      out = 0;
      return std::nullopt;
    }
    if (!it->is_number_integer()) return std::string("the claim's ") + key + " is not a whole number";
    // An unsigned value too large for long long turns negative in this conversion and then fails
    // the lower bound, which is 0 in each call below.
    out = it->get<long long>();
    if (out < low || out > high)
      return std::string("the claim's ") + key + " is out of range (" + std::to_string(low) + " .. " +
             std::to_string(high) + ")";
    return std::nullopt;
  };
  Claim c;
  long long n = 0;
  // The upper bounds here fit the field types, so the casts after each check lose nothing. For a
  // seed, 2147483647 passes and 2147483648 is out of range.
  if (auto why = number("seed", 0, 2147483647, true, n)) return fail(*why);
  c.seed = static_cast<std::uint32_t>(n);
  if (auto why = number("floor", 0, 99, true, n)) return fail(*why);
  c.floor = static_cast<int>(n);
  if (auto why = number("kills", 0, 10000000, true, n)) return fail(*why);
  c.kills = static_cast<int>(n);
  if (auto why = number("gold", 0, 2000000000, false, n)) return fail(*why);
  c.gold = static_cast<int>(n);
  const auto outcome = j.find("outcome");
  if (outcome == j.end() || !outcome->is_string() || !knownOutcome(outcome->get<std::string>()))
    return fail("the claim's outcome is not one of target, died, stuck, running, quit");
  c.outcome = outcome->get<std::string>();
  const auto digest = j.find("digest");
  if (digest == j.end() || !digest->is_string() || !plausibleDigest(digest->get<std::string>()))
    return fail("the claim's digest is missing or not hexadecimal");
  c.digest = digest->get<std::string>();
  return c;
}

std::string claimToJson(const Claim& c) {
  return json{{"seed", c.seed}, {"outcome", c.outcome}, {"floor", c.floor},
              {"kills", c.kills}, {"gold", c.gold},       {"digest", c.digest}}
      .dump();
}

std::optional<Verdict> precheck(const Claim& claim, const RecordingInfo& rec, const std::string& rules) {
  // Rules are compared before the run's own values, so a recording made under other rules is
  // rejected for that reason and not for some difference that follows from it.
  if (rec.header.rules.empty()) return reject("rules: the recording names no rules");
  if (rec.header.rules != rules)
    return reject("rules: recorded with rules " + rec.header.rules + ", this board checks rules " + rules);
  if (claim.seed != rec.header.seed) return reject(mismatch("seed", claim.seed, rec.header.seed, "recording"));
  // This has to stay ahead of the comparisons below, which dereference the footer.
  if (!rec.footer) return reject("footer: the recording has no end line with its digest");
  const RecordingFooter& f = *rec.footer;
  if (claim.digest != f.digest) return reject(mismatch("digest", claim.digest, f.digest, "recording"));
  if (claim.outcome != f.outcome) return reject(mismatch("outcome", claim.outcome, f.outcome, "recording"));
  if (claim.floor != f.floor) return reject(mismatch("floor", claim.floor, f.floor, "recording"));
  if (claim.kills != f.kills) return reject(mismatch("kills", claim.kills, f.kills, "recording"));
  return std::nullopt;
}

// Works from the outside in: the output is read only after the process has exited by itself with
// status 0, so a summary printed before a crash or a timeout counts for nothing.
Verdict judgeReplay(const Claim& claim, const RecordingInfo& rec, const std::string& rules, const ReplayRun& run) {
  switch (run.end) {
    case ReplayRun::End::TimedOut:
      return reject("replay: took longer than the board allows");
    case ReplayRun::End::OutputTooLarge:
      return reject("replay: printed more than the board reads");
    case ReplayRun::End::Signalled:
      return reject("replay: the game stopped on signal " + std::to_string(run.status));
    // Worker::checkOne handles this ending before it calls here and leaves the run queued; a
    // caller that did not would turn a local failure into a rejection.
    case ReplayRun::End::CouldNotStart:
      return reject("replay: the game could not be started");
    case ReplayRun::End::Exited:
      break;
  }
  if (run.status == 3) return reject("rules: the game refused the recording's rules " + rec.header.rules);
  if (run.status == 4) return reject("digest: the recording's events do not lead to its final digest");
  if (run.status != 0) return reject("replay: the game exited with status " + std::to_string(run.status));
  const std::optional<json> summary = summaryOf(run.output);
  if (!summary) return reject("replay: the game printed no summary");
  const json& s = *summary;
  // Only a different identifier given as a string rejects; a summary without this key goes on to
  // the next test. The digest flag below works the same way.
  if (s.contains("rules") && s["rules"].is_string() && s["rules"].get<std::string>() != rules)
    return reject("rules: replayed under rules " + s["rules"].get<std::string>() + ", this board checks rules " +
                  rules);
  if (s.contains("replay_digest_ok") && s["replay_digest_ok"].is_boolean() && !s["replay_digest_ok"].get<bool>())
    return reject("digest: the recording's events do not lead to its final digest");
  // Gives nullopt for a key that is absent, null or not a whole number, so a summary with "seed":
  // null is reported as a replay that started no run.
  auto integer = [&](const char* key) -> std::optional<long long> {
    if (!s.contains(key) || !s[key].is_number_integer()) return std::nullopt;
    return s[key].get<long long>();
  };
  const auto seed = integer("seed");
  if (!seed) return reject("seed: the replay started no run");
  if (*seed != claim.seed) return reject(mismatch("seed", static_cast<long long>(claim.seed), *seed, "replay"));
  if (!s.contains("digest") || !s["digest"].is_string()) return reject("digest: the replay printed no digest");
  const std::string digest = s["digest"].get<std::string>();
  if (digest != claim.digest) return reject(mismatch("digest", claim.digest, digest, "replay"));
  const std::string outcome = s.value("outcome", std::string());
  // A session that ended by quitting reports the run as still running.
  const bool sameOutcome = outcome == claim.outcome || (claim.outcome == "quit" && outcome == "running");
  if (!sameOutcome) return reject(mismatch("outcome", claim.outcome, outcome, "replay"));
  const auto floor = integer("floor");
  if (!floor || *floor != claim.floor)
    return reject(mismatch("floor", static_cast<long long>(claim.floor), floor.value_or(-1), "replay"));
  const auto kills = integer("kills");
  if (!kills || *kills != claim.kills)
    return reject(mismatch("kills", static_cast<long long>(claim.kills), kills.value_or(-1), "replay"));
  return Verdict{true, {}};
}

}  // namespace board
