/*
 * Holds one pointer to the registered control without owning it; a control being destroyed clears
 * it only if still registered.
 */
#include "engine/platform/WindowControl.h"

namespace engine {

namespace {
WindowControl* gCurrent = nullptr;
}

WindowControl::~WindowControl() {
  if (gCurrent == this) gCurrent = nullptr;
}

WindowControl* WindowControl::current() {
  return gCurrent;
}

void WindowControl::setCurrent(WindowControl* control) {
  gCurrent = control;
}

}  // namespace engine
