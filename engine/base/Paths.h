#pragma once
// Where the game finds its asset pack and keeps its stored data.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::paths {

// The folder of stored data. Chosen by, first to last: setDataDir (the
// --data-dir option), $MORVALEN_DATA_DIR, then the system's folder for a
// user's application data: $XDG_DATA_HOME/morvalen or ~/.local/share/morvalen
// on Linux, %APPDATA%\Morvalen on Windows. Not created here; writers create it.
void setDataDir(const std::filesystem::path& dir);
std::filesystem::path dataDir();

// The asset pack's root. Chosen by setAssetsDir (--assets), $MORVALEN_ASSETS,
// then the first of <exe dir>/assets, <exe dir>/../assets,
// <exe dir>/../share/morvalen/assets that exists.
void setAssetsDir(const std::filesystem::path& dir);
std::filesystem::path assetsDir();
// Counts the calls of setAssetsDir: what resolved asset paths once can tell
// whether they still hold.
std::uint64_t assetsDirChanges();

// A path from UTF-8 text and back, the same on every system (on Windows a
// plain std::string would be read byte by byte, not as UTF-8). Paths go to
// SDL and the libraries as UTF-8.
std::filesystem::path fromUtf8(std::string_view text);
std::string toUtf8(const std::filesystem::path& path);

// An asset by its name in the pack, for example "sfx/coin.ogg".
std::filesystem::path asset(std::string_view relative);

}  // namespace engine::paths
