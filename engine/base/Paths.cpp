#include "engine/base/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#endif

namespace engine::paths {
namespace fs = std::filesystem;
namespace {

std::mutex gMutex;
fs::path gDataDir;
fs::path gAssetsDir;
std::uint64_t gAssetsDirChanges = 0;

fs::path envPath(const char* name) {
#ifdef _WIN32
  // The wide environment: a folder name in any script survives.
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* v = _wgetenv(wide.c_str());
  return (v && *v) ? fs::path(v) : fs::path();
#else
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
#endif
}

fs::path executableDir() {
  std::error_code ec;
#ifdef _WIN32
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return fs::current_path(ec);
    if (n < exe.size()) {
      exe.resize(n);
      return fs::path(exe).parent_path();
    }
    exe.resize(exe.size() * 2);
  }
#else
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
#endif
}

// Where the system keeps a user's application data: the roaming AppData
// folder on Windows, the XDG data folder elsewhere. Empty when neither is known.
fs::path platformDataDir() {
#ifdef _WIN32
  PWSTR folder = nullptr;
  fs::path out;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
    out = fs::path(folder) / "Morvalen";
  CoTaskMemFree(folder);
  if (out.empty())
    if (const wchar_t* v = _wgetenv(L"APPDATA"); v && *v) out = fs::path(v) / "Morvalen";
  return out;
#else
  if (auto p = envPath("XDG_DATA_HOME"); !p.empty()) return p / "morvalen";
  if (auto p = envPath("HOME"); !p.empty()) return p / ".local" / "share" / "morvalen";
  return fs::path();
#endif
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
  if (auto p = platformDataDir(); !p.empty()) return p;
  return fs::path(".morvalen");
}

void setAssetsDir(const fs::path& dir) {
  std::lock_guard lock(gMutex);
  gAssetsDir = dir;
  ++gAssetsDirChanges;
}

std::uint64_t assetsDirChanges() {
  std::lock_guard lock(gMutex);
  return gAssetsDirChanges;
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

fs::path fromUtf8(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string toUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path asset(std::string_view relative) { return assetsDir() / fs::path(relative); }

}  // namespace engine::paths
