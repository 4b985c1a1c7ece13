/*
 * Works out the data and asset folders afresh on each call: an explicit setting wins, then
 * environment variables, then defaults. The mutex guards only the two settings, and is released
 * before the environment or disk is consulted.
 */
#include "engine/base/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine::paths {
namespace fs = std::filesystem;
namespace {

std::mutex gMutex;
fs::path gDataDir;
fs::path gAssetsDir;

// An unset and an empty variable both give an empty path, which callers treat as not set.
fs::path envPath(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}

// Follows Linux's link to the running binary; if that cannot be read, the working directory stands
// in.
fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

}  // namespace

void setDataDir(const fs::path& dir) {
  std::lock_guard lock(gMutex);
  gDataDir = dir;
}

fs::path dataDir() {
  {
    std::lock_guard lock(gMutex);
    if (!gDataDir.empty()) return gDataDir;
  }
  if (auto p = envPath("MORVALEN_DATA_DIR"); !p.empty()) return p;
  if (auto p = envPath("XDG_DATA_HOME"); !p.empty()) return p / "morvalen";
  if (auto p = envPath("HOME"); !p.empty()) return p / ".local" / "share" / "morvalen";
  // Last resort without a home folder: relative to the working directory.
  return fs::path(".morvalen");
}

void setAssetsDir(const fs::path& dir) {
  std::lock_guard lock(gMutex);
  gAssetsDir = dir;
}

fs::path assetsDir() {
  {
    std::lock_guard lock(gMutex);
    if (!gAssetsDir.empty()) return gAssetsDir;
  }
  if (auto p = envPath("MORVALEN_ASSETS"); !p.empty()) return p;
  const fs::path exe = executableDir();
  for (const fs::path& candidate : {exe / "assets", exe / ".." / "assets", exe / ".." / "share" / "morvalen" / "assets"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
  }
  // No candidate exists, so the returned path may not either.
  return exe / "assets";
}

fs::path asset(std::string_view relative) { return assetsDir() / fs::path(relative); }

}  // namespace engine::paths
