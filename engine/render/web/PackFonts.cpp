// The web build has no fontconfig and no system fonts: the asset pack ships
// its own under fonts/. A bold face is preferred, as the game's labels are
// "Arial Black".
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/render/SystemFonts.h"

namespace engine {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string findSystemFont(const std::string& family, std::string* foundFamily) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> fonts;
  for (const auto& entry : fs::recursive_directory_iterator(paths::asset("fonts"), ec)) {
    const std::string ext = lower(entry.path().extension().string());
    if (entry.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf")) fonts.push_back(entry.path());
  }
  if (fonts.empty()) return {};
  std::sort(fonts.begin(), fonts.end());
  const std::string want = lower(family);
  auto score = [&](const fs::path& file) {
    const std::string name = lower(file.stem().string());
    int s = 0;
    if (name.find(want) != std::string::npos) s += 4;
    if (name.find("black") != std::string::npos || name.find("bold") != std::string::npos) s += 2;
    if (name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos) s -= 3;
    return s;
  };
  const fs::path best = *std::max_element(
      fonts.begin(), fonts.end(), [&](const fs::path& a, const fs::path& b) { return score(a) < score(b); });
  if (foundFamily) *foundFamily = best.stem().string();
  return best.string();
}

void releaseSystemFonts() {}

}  // namespace engine
