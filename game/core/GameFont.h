#pragma once
// The one font the game's text is drawn in; the start refuses to go on
// without it.
namespace vexlo {

inline constexpr char kGameFontFamily[] = "Arial Black";

}  // namespace vexlo
