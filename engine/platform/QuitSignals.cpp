#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t gReceived = 0;
#ifdef _WIN32
constexpr int kSignals[] = {SIGTERM, SIGINT};  // Windows has no SIGHUP
#else
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
#endif

extern "C" void onQuitSignal(int signal) {
  gReceived = signal;
}

}  // namespace

void QuitSignals::install() {
  gReceived = 0;
#ifdef _WIN32
  // signal() handlers are one-shot there already.
  for (const int s : kSignals) std::signal(s, onQuitSignal);
#else
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // One-shot: the next one is the default (the process ends) when saving hangs.
  action.sa_flags = SA_RESETHAND;
  for (const int s : kSignals) sigaction(s, &action, nullptr);
#endif
}

void QuitSignals::uninstall() {
  for (const int s : kSignals) std::signal(s, SIG_DFL);
}

int QuitSignals::received() {
  return gReceived;
}

}  // namespace engine
