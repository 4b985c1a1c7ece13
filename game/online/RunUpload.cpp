#include "game/online/RunUpload.h"

#include <nlohmann/json.hpp>

namespace vexlo::online {

PendingRun makeUpload(std::string recording, const RunClaim& claim, const std::string& fallbackRules) {
  const std::size_t firstEnd = recording.find('\n');
  const std::string first = recording.substr(0, firstEnd);
  if (first.find(" rules ") == std::string::npos && firstEnd != std::string::npos)
    recording.insert(firstEnd, " rules " + fallbackRules + " commit unknown");
  while (!recording.empty() && recording.back() == '\n') recording.pop_back();
  const std::size_t lastStart = recording.rfind('\n');
  const std::string last = lastStart == std::string::npos ? recording : recording.substr(lastStart + 1);
  recording += '\n';
  if (last.rfind("# end ", 0) != 0)
    recording += "# end digest " + claim.digest + " outcome " + claim.outcome + " floor " +
                 std::to_string(claim.floor) + " kills " + std::to_string(claim.kills) + "\n";
  const nlohmann::json c{{"seed", claim.seed}, {"outcome", claim.outcome}, {"floor", claim.floor},
                         {"kills", claim.kills}, {"gold", claim.gold},       {"digest", claim.digest}};
  return PendingRun{c.dump(), std::move(recording)};
}

}  // namespace vexlo::online
