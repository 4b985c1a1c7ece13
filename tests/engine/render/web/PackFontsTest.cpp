// The web build's font look-up (engine/render/web/PackFonts.cpp), compiled
// here on its own: it picks from the asset pack's fonts/ folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/base/Paths.h"
#include "engine/render/SystemFonts.h"

namespace {
namespace fs = std::filesystem;

// Wiping the folder first keeps files left by an aborted run from becoming candidates. The files
// hold plain text instead of font data, so a pick can rest on their names alone. The caller
// removes the folder when done.
fs::path packWith(const std::string& name, std::initializer_list<const char*> files) {
  const fs::path root = fs::temp_directory_path() / ("morvalen-packfonts-" + name);
  fs::remove_all(root);
  fs::create_directories(root / "fonts");
  // The temporary stream closes at the end of its statement, so each file is complete on disk
  // before the look-up runs.
  for (const char* f : files) std::ofstream(root / "fonts" / f) << "not really a font";
  return root;
}

TEST(PackFonts, PicksTheBoldFaceOfThePack) {
  const struct {
    const char* name;
    std::initializer_list<const char*> files;
    const char* want;  // "" = none
  } cases[] = {
      {"one", {"Lato-Black.ttf"}, "Lato-Black.ttf"},
      {"bold-over-regular", {"A-Regular.ttf", "B-Bold.otf", "LICENSE.txt"}, "B-Bold.otf"},
      {"not-italic", {"C-BoldItalic.ttf", "D-Black.TTF"}, "D-Black.TTF"},
      {"family-name", {"Arial Black.ttf", "Zed-Bold.ttf"}, "Arial Black.ttf"},
      {"no-fonts", {"README.txt"}, ""},
  };
  for (const auto& c : cases) {
    const fs::path root = packWith(c.name, c.files);
    engine::paths::setAssetsDir(root);
    std::string family;
    const std::string found = engine::findSystemFont("Arial Black", &family);
    if (*c.want) {
      EXPECT_EQ(fs::path(found), root / "fonts" / c.want) << c.name;
      // The family is reported as the file name without its extension, so "B-Bold.otf" gives
      // "B-Bold".
      EXPECT_EQ(family, fs::path(c.want).stem().string()) << c.name;
    } else {
      EXPECT_EQ(found, "") << c.name;
    }
    fs::remove_all(root);
  }
  // No fonts folder at all.
  engine::paths::setAssetsDir(fs::temp_directory_path() / "morvalen-packfonts-missing");
  // The family pointer is optional, and a missing folder must give an empty result rather than an
  // exception.
  EXPECT_EQ(engine::findSystemFont("Arial Black", nullptr), "");
}

}  // namespace
