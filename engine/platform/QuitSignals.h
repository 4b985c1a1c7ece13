#pragma once
// SIGTERM, SIGINT and SIGHUP (a desktop logout, a closed terminal, Ctrl-C)
// end the run loop like the window's close button, so the program saves
// before it exits. A second such signal while it saves ends it at once.
namespace engine {

class QuitSignals {
 public:
  // Installs the handlers (again after a signal was taken) and clears the flag.
  static void install();
  // Puts the default handlers back.
  static void uninstall();
  // The signal that asked to quit since install(), or 0.
  static int received();
};

}  // namespace engine
