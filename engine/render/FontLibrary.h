#pragma once
// Fonts by family name, opened with SDL_ttf and kept open per (file, size,
// outline). An application that ships a font in its asset pack names it with
// setPackFont: every family is then drawn with that file, so text looks the
// same on every machine. Without one (or when it cannot be read) the system's
// fonts stand in (SystemFonts: fontconfig on the desktop, the asset pack's
// fonts/ folder on the web): style words in the family ("Black", "Bold") ask
// for that weight, and a family the machine lacks falls back to the closest
// sans, with one log line per family.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
 public:
  static FontLibrary& shared();
  ~FontLibrary();

  // The font file for a family name (or a path to a font file); empty when
  // the machine has no usable font at all.
  std::string resolve(const std::string& family);
  // The font file every family resolves to from now on; empty to go back to
  // the system's fonts. A family given as a path to a font file keeps it.
  void setPackFont(const std::string& file);
  // An open font at `pixelSize` with a stroke of `outline` pixels (0 = none);
  // null when no font can be opened.
  TTF_Font* font(const std::string& family, int pixelSize, int outline);
  // Opens the font of `family` at `pixelSize` with an outline of `outline`
  // pixels (0 = none) and renders `characters` in it once: their glyphs then
  // come from SDL_ttf's cache, so the first label in that font costs little
  // more than the next. For a screen about to show text in a font it has not
  // drawn yet, a few characters at a time in idle frames (a glyph with an
  // outline takes some 40 us). A label with an outline draws with two
  // fonts: outline 0 and its own.
  void prepare(const std::string& family, int pixelSize, int outline, const std::string& characters);
  // True when `family` gives a font that opens; otherwise false with the
  // file (when one was found) and what is wrong with it in `error`.
  bool check(const std::string& family, std::string* error);

 private:
  FontLibrary() = default;
  std::string lookUp(const std::string& family);
  struct Bytes {
    const void* data = nullptr;
    std::size_t size = 0;
  };
  // The font file in memory where the platform maps files (else empty).
  Bytes mapped(const std::string& file);
  TTF_Font* open(const std::string& file, int pixelSize);

  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
  std::set<std::string> warned_;
  std::map<std::string, Bytes> mapped_;
  std::string packFont_;
};

}  // namespace engine
