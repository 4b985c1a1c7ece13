/*
 * Gives a run's result in two forms. toJson joins the pairs from fields(), whose values are
 * already JSON text: strings are quoted and escaped there, numbers and null stand bare. toText
 * builds its sentence from the members directly, so a new entry in fields() appears in the JSON
 * but not in the sentence.
 */
#include "app/RunSummary.h"

#include <cstdio>

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

namespace {
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> RunSummary::fields() const {
  std::vector<std::pair<std::string, std::string>> f;
  f.emplace_back("seed", seed ? std::to_string(*seed) : "null");
  f.emplace_back("outcome", jsonString(outcome));
  f.emplace_back("scene", jsonString(scene));
  f.emplace_back("floor", std::to_string(floor));
  f.emplace_back("floors", std::to_string(floorCount));
  f.emplace_back("kills", std::to_string(kills));
  f.emplace_back("gold", std::to_string(gold));
  f.emplace_back("gold_earned", std::to_string(goldEarned));
  f.emplace_back("gold_spent", std::to_string(goldSpent));
  f.emplace_back("items_used", std::to_string(itemsUsed));
  f.emplace_back("frames", std::to_string(frames));
  f.emplace_back("game_seconds", number(gameSeconds));
  f.emplace_back("real_seconds", number(realSeconds));
  // Without a digest or a replay these names are left out altogether, while the seed and the
  // statistics print null when they have no value.
  if (digest) f.emplace_back("digest", jsonString(*digest));
  if (replay) {
    f.emplace_back("rules", jsonString(replay->rules));
    // Three states: the first test asks whether there was a comparison at all, the second, with
    // the star, how it came out.
    f.emplace_back("replay_digest_ok", !replay->digestOk ? "null" : *replay->digestOk ? "true" : "false");
  }
  const auto optionalNumber = [](const std::optional<double>& v) { return v ? number(*v) : "null"; };
  const auto optionalCount = [](const std::optional<std::uint64_t>& v) {
    return v ? std::to_string(*v) : std::string("null");
  };
  f.emplace_back("frame_ms_median", optionalNumber(frameMsMedian));
  f.emplace_back("frame_ms_p99", optionalNumber(frameMsP99));
  f.emplace_back("frame_ms_max", optionalNumber(frameMsMax));
  f.emplace_back("heap_calls_median", optionalCount(heapCallsMedian));
  f.emplace_back("heap_calls_max", optionalCount(heapCallsMax));
  return f;
}

std::string RunSummary::toJson() const {
  std::string out = "{";
  for (const auto& [name, value] : fields()) {
    // A size of 1 means that only the brace is there, so the first field gets no comma.
    if (out.size() > 1) out += ", ";
    out += jsonString(name) + ": " + value;
  }
  return out + "}";
}

std::string RunSummary::toText() const {
  // Tests whether there is a seed, not its value: seed 0 is a run like any other.
  std::string out = seed ? "seed " + std::to_string(*seed) + ": " : "no run: ";
  if (outcome == "target")
    out += "reached the target on floor " + std::to_string(floor);
  else if (outcome == "died")
    out += "died on floor " + std::to_string(floor);
  else if (outcome == "stuck")
    out += "stuck on floor " + std::to_string(floor);
  else if (outcome == "quit")
    out += seed ? "left the run on floor " + std::to_string(floor) : "none under way";
  else
    out += "still running on floor " + std::to_string(floor);
  // 0 means the number of floors is not known, and "of 0" would mislead.
  if (floorCount > 0) out += " of " + std::to_string(floorCount);
  out += ", " + std::to_string(kills) + " kills, gold " + std::to_string(gold) + " (+" +
         std::to_string(goldEarned) + " -" + std::to_string(goldSpent) + "), " + std::to_string(itemsUsed) +
         " items used, " + std::to_string(frames) + " frames";
  if (digest) out += ", digest " + *digest;
  return out;
}
