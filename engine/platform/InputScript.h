#pragma once
// Input for headless runs: touches, keys and focus changes at given frames.
// One event a line, frames counted from 0; '#' starts a comment:
//   <frame> down|move|up|cancel <id> <x> <y>   a touch, in design coordinates
//   <frame> key down|up <code>                  a key: a number or escape, back, enter, space
//   <frame> background | foreground | quit
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    Background,
    Foreground,
    Quit
  };
  std::uint64_t frame = 0;
  Kind kind = Kind::Quit;
  int id = 0;     // touches
  Vec2 location;  // touches
  int code = 0;   // keys
};

class InputScript {
 public:
  // nullopt and a message naming the line on the first bad line.
  static std::optional<std::vector<InputEvent>> parse(std::string_view text, std::string* error);
  // Reads at most kMaxFileBytes, from a regular file only.
  static std::optional<std::vector<InputEvent>> load(const std::filesystem::path& file, std::string* error);
  static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
  // One event as its script line (no newline); parse() reads it back exactly,
  // locations included.
  static std::string format(const InputEvent& event);
};

}  // namespace engine
