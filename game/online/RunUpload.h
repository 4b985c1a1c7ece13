#pragma once
// What the game sends the shared board for a finished session: the claim
// (what its run came to) and the session's recording.
#include <cstdint>
#include <optional>
#include <string>

#include "game/online/OnlineQueue.h"

namespace vexlo::online {

struct RunClaim {
  std::uint32_t seed = 0;
  std::string outcome;  // target, died, stuck, running or quit
  int floor = 0;
  int kills = 0;
  int gold = 0;
  std::string digest;
};

// The upload for a recording and its claim. A recording whose first line
// names no rules gets "rules <fallbackRules> commit unknown", and one without
// an end line gets "# end digest ... outcome ... floor ... kills ..." from
// the claim. A recorder's own end line is kept, and the claim then says what
// it says (the board compares the two).
PendingRun makeUpload(std::string recording, const RunClaim& claim, const std::string& fallbackRules);

}  // namespace vexlo::online
