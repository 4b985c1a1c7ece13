#pragma once
// The shared board's "Server" and name as the settings window edits them;
// the program installs the functions where it has a board client (the
// desktop). None installed: the settings show no board row.
#include <functional>
#include <string>

namespace vexlo::plugin_Morvalen {

struct SharedBoardSettings {
  struct Values {
    std::string server;  // empty: everything stays local
    std::string name;
  };
  std::function<Values()> load;
  // Stores both; an error message for a server address it cannot use, else
  // empty. Takes effect at the next start.
  std::function<std::string(const Values&)> save;

  static SharedBoardSettings& installed() {
    static SharedBoardSettings settings;
    return settings;
  }
  static bool available() { return installed().load && installed().save; }
};

}  // namespace vexlo::plugin_Morvalen
