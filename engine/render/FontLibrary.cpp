#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool contains(const std::string& haystack, const char* needle) {
  return lower(haystack).find(needle) != std::string::npos;
}

// Fonts every Debian desktop is likely to have, for a machine where
// fontconfig finds nothing.
constexpr const char* kLastResort[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

}  // namespace

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() {
  if (TTF_WasInit()) {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  }
  if (fontconfigStarted_) FcFini();  // fontconfig keeps its configuration until told
}

std::string FontLibrary::lookUp(const std::string& family) {
  if (family.find('/') != std::string::npos || contains(family, ".ttf") || contains(family, ".otf")) {
    if (std::filesystem::exists(family)) return family;
  }
  std::string found, foundFamily;
  if (FcInit()) {
    fontconfigStarted_ = true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // A missing family should land on a sans, not the default serif.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    if (contains(family, "black") || contains(family, "heavy")) {
      FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BLACK);
    } else if (contains(family, "bold")) {
      FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcChar8* fam = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<char*>(file);
      if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
        foundFamily = reinterpret_cast<char*>(fam);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (!found.empty() && std::filesystem::exists(found)) {
    // "Arial Black" is family "Arial" at black weight on most machines.
    const std::string want = lower(family);
    const std::string got = lower(foundFamily);
    if (got.empty() || want.rfind(got, 0) != 0) {
      if (warned_.insert(family).second) {
        logInfo("render", "font '" + family + "' not installed; using " + foundFamily + " (" + found + ")");
      }
    }
    return found;
  }
  for (const char* path : kLastResort) {
    if (std::filesystem::exists(path)) {
      if (warned_.insert(family).second) {
        logWarning("render", "font '" + family + "' not found through fontconfig; using " + path);
      }
      return path;
    }
  }
  if (warned_.insert(family).second) logError("render", "no font available for '" + family + "'");
  return {};
}

std::string FontLibrary::resolve(const std::string& family) {
  std::lock_guard lock(mutex_);
  auto it = files_.find(family);
  if (it != files_.end()) return it->second;
  std::string file = lookUp(family);
  files_[family] = file;
  return file;
}

TTF_Font* FontLibrary::font(const std::string& family, int pixelSize, int outline) {
  const std::string file = resolve(family);
  if (file.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::max(outline, 0);
  std::lock_guard lock(mutex_);
  const auto key = std::make_tuple(file, pixelSize, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    logError("render", std::string("SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    logError("render", "cannot open font " + file + ": " + TTF_GetError());
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

bool FontLibrary::check(const std::string& family, std::string* error) {
  const std::string file = resolve(family);
  if (file.empty()) {
    if (error) *error = "no font for '" + family + "' on this machine";
    return false;
  }
  if (!font(family, 12, 0)) {
    if (error) *error = "font " + file + " cannot be opened: " + TTF_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
