#pragma once
// Input for headless runs: touches, keys and focus changes at given frames.
// One event a line, frames counted from 0; '#' starts a comment:
//   <frame> down|move|up|cancel <id> <x> <y>   a touch, in design coordinates
//   <frame> key down|up <code>                  a key: a number or escape, back, enter, space
//   <frame> text <hex>                          typed text, its UTF-8 bytes in hex
//   <frame> stick <x> <y>                       a gamepad's stick, each axis -1 .. 1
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
    Text,
    Stick,
    Background,
    Foreground,
    Quit
  };
  std::uint64_t frame = 0;
  Kind kind = Kind::Quit;
  int id = 0;     // touches
  Vec2 location;  // touches; a stick's axes
  int code = 0;   // keys
  std::string text;  // typed text (UTF-8)
};

class InputScript {
 public:
  // nullopt and a message naming the line on the first bad line.
  static std::optional<std::vector<InputEvent>> parse(std::string_view text, std::string* error);
  // Reads at most kMaxFileBytes, from a regular file only.
  static std::optional<std::vector<InputEvent>> load(const std::filesystem::path& file, std::string* error);
  static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
  // The longest typed text one event carries.
  static constexpr std::size_t kMaxTextBytes = 256;
  // One event as its script line (no newline); parse() reads it back exactly,
  // locations included.
  static std::string format(const InputEvent& event);
};

}  // namespace engine
