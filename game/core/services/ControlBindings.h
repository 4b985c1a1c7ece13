#pragma once
// What each key and gamepad button does in a run, as the settings window
// lists it (the run's controls and the pause act on them).
#include <array>

namespace vexlo {

struct ControlBinding {
  const char* input;
  const char* action;
};

inline constexpr std::array<ControlBinding, 11> kControlBindings{{
    {"Arrows / WASD", "run"},
    {"Space", "dash"},
    {"1 - 5", "use an item"},
    {"Tab", "floor map"},
    {"P", "pause"},
    {"M", "sound on / off"},
    {"Esc", "back"},
    {"F11", "full screen"},
    {"Pad stick / A", "run / dash"},
    {"Pad B / Start", "back / pause"},
    {"Pad LB RB X Y", "items 1 - 4"},
}};

}  // namespace vexlo
