/*
 * Asks fontconfig for the installed font closest to a family name and hands back its file and the
 * family it really belongs to. findSystemFont starts the library when needed and
 * releaseSystemFonts shuts it down, both under gMutex, with gStarted recording whether there is
 * anything to shut down.
 */
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/render/SystemFonts.h"

namespace engine {
namespace {

std::mutex gMutex;
bool gStarted = false;

bool contains(std::string haystack, const char* needle) {
  std::transform(haystack.begin(), haystack.end(), haystack.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

std::string findSystemFont(const std::string& family, std::string* foundFamily) {
  std::lock_guard lock(gMutex);
  std::string found;
  if (!FcInit()) return found;
  gStarted = true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // A missing family should land on a sans, not the default serif.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  // Tested before "bold", so a name holding both words gets the heavier weight; with none of them
  // no weight is asked for.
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
    // The strings belong to `match`, so they are copied out before it is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      found = reinterpret_cast<char*>(file);
    if (foundFamily && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
      *foundFamily = reinterpret_cast<char*>(fam);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

void releaseSystemFonts() {
  std::lock_guard lock(gMutex);
  // Not final: a later findSystemFont calls FcInit again and sets the flag anew.
  if (gStarted) FcFini();  // fontconfig keeps its configuration until told
  gStarted = false;
}

}  // namespace engine
