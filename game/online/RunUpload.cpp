/*
 * Builds an upload in two steps: the recording text is completed at its first line and at its end,
 * then the claim is matched to the end line and dumped as JSON beside the text. Whichever side has
 * the end data supplies the other, so the two agree.
 */
#include "game/online/RunUpload.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace vexlo::online {

PendingRun makeUpload(std::string recording, const RunClaim& claim, const std::string& fallbackRules) {
  const std::size_t firstEnd = recording.find('\n');
  const std::string first = recording.substr(0, firstEnd);
  if (first.find(" rules ") == std::string::npos && firstEnd != std::string::npos)
    recording.insert(firstEnd, " rules " + fallbackRules + " commit unknown");
  while (!recording.empty() && recording.back() == '\n') recording.pop_back();
  // Trailing newlines are gone by now, so this finds the last line with text. With them still
  // there, `last` would be empty and a second end line would be added.
  const std::size_t lastStart = recording.rfind('\n');
  const std::string last = lastStart == std::string::npos ? recording : recording.substr(lastStart + 1);
  recording += '\n';
  RunClaim said = claim;
  if (last.rfind("# end ", 0) != 0) {
    recording += "# end digest " + claim.digest + " outcome " + claim.outcome + " floor " +
                 std::to_string(claim.floor) + " kills " + std::to_string(claim.kills) + "\n";
  } else {
    // The recorder's own end line is what the board compares the claim
    // with ("quit" for a session left mid-run, say): claim what it says.
    std::istringstream words(last);
    std::string hash, end, k1, digest, k2, outcome, k3, k4;
    int floor = 0, kills = 0;
    // All four values are taken together or not at all: "# end digest ab outcome died floor 3
    // kills 12" replaces them, while a missing word or a non-number keeps the caller's. Seed and
    // gold are not in the line.
    if (words >> hash >> end >> k1 >> digest >> k2 >> outcome >> k3 >> floor >> k4 >> kills && k1 == "digest" &&
        k2 == "outcome" && k3 == "floor" && k4 == "kills") {
      said.digest = digest;
      said.outcome = outcome;
      said.floor = floor;
      said.kills = kills;
    }
  }
  const nlohmann::json c{{"seed", said.seed}, {"outcome", said.outcome}, {"floor", said.floor},
                         {"kills", said.kills}, {"gold", said.gold},       {"digest", said.digest}};
  return PendingRun{c.dump(), std::move(recording)};
}

}  // namespace vexlo::online
