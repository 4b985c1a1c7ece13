#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <SDL2/SDL_ttf.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#define MORVALEN_MAPPED_FONTS 1
#endif

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/render/SystemFonts.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxFontBytes = std::uintmax_t(64) << 20;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Only the haystack is lowered, so the needle must be given in lower case.
bool contains(const std::string& haystack, const char* needle) {
  return lower(haystack).find(needle) != std::string::npos;
}

// Fonts every Debian desktop is likely to have, for a machine where the
// look-up finds nothing.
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
#ifdef MORVALEN_MAPPED_FONTS
  for (auto& [file, bytes] : mapped_) ::munmap(const_cast<void*>(bytes.data), bytes.size);
#endif
  releaseSystemFonts();
}

FontLibrary::Bytes FontLibrary::mapped(const std::string& file) {
#ifdef MORVALEN_MAPPED_FONTS
  // The file mapped once for all its sizes: FreeType reads glyphs from
  // memory instead of seeking and reading the file for every glyph.
  auto it = mapped_.find(file);
  if (it != mapped_.end()) return it->second;
  Bytes bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && static_cast<std::uintmax_t>(size) <= kMaxFontBytes) {
      void* at = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) bytes = Bytes{at, static_cast<std::size_t>(size)};
    }
    ::close(fd);
  }
  if (bytes.data) mapped_[file] = bytes;
  return bytes;
#else
  (void)file;
  return {};
#endif
}

TTF_Font* FontLibrary::open(const std::string& file, int pixelSize) {
  const bool fresh = mapped_.find(file) == mapped_.end();
  const Bytes bytes = mapped(file);
  if (!bytes.data) return TTF_OpenFont(file.c_str(), pixelSize);
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
  TTF_Font* f = in ? TTF_OpenFontRW(in, 1, pixelSize) : nullptr;
#ifdef MORVALEN_MAPPED_FONTS
  if (!f && fresh) {
    // Not a font: mapped again if the file is put right.
    ::munmap(const_cast<void*>(bytes.data), bytes.size);
    mapped_.erase(file);
  }
#else
  (void)fresh;
#endif
  return f;
}

void FontLibrary::prepare(const std::string& family, int pixelSize, int outline, const std::string& characters) {
  TTF_Font* f = characters.empty() ? nullptr : font(family, pixelSize, outline);
  if (!f) return;
  if (SDL_Surface* all = TTF_RenderUTF8_Blended(f, characters.c_str(), SDL_Color{255, 255, 255, 255}))
    SDL_FreeSurface(all);
}

std::string FontLibrary::lookUp(const std::string& family) {
  if (family.find('/') != std::string::npos || contains(family, ".ttf") || contains(family, ".otf")) {
    if (std::filesystem::exists(paths::fromUtf8(family))) return family;
  }
  if (!packFont_.empty()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(paths::fromUtf8(packFont_), ec)) return packFont_;
    if (warned_.insert(packFont_).second)
      logWarning("render", "the asset pack's font " + packFont_ + " is missing; using the system's fonts");
  }
  std::string foundFamily;
  const std::string found = findSystemFont(family, &foundFamily);
  if (!found.empty() && std::filesystem::exists(paths::fromUtf8(found))) {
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
    if (std::filesystem::exists(paths::fromUtf8(path))) {
      if (warned_.insert(family).second) {
        logWarning("render", "font '" + family + "' not found; using " + path);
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
  // An empty answer is kept too, so a failed family is not searched for again until files_ is
  // cleared.
  files_[family] = file;
  return file;
}

void FontLibrary::setPackFont(const std::string& file) {
  std::lock_guard lock(mutex_);
  if (file == packFont_) return;
  packFont_ = file;
  files_.clear();  // families resolve again; open fonts stay cached by file
}

TTF_Font* FontLibrary::font(const std::string& family, int pixelSize, int outline) {
  const std::string file = resolve(family);
  if (file.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::max(outline, 0);
  {
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(file, pixelSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
      logError("render", std::string("SDL_ttf: ") + TTF_GetError());
      return nullptr;
    }
    // Opened by name below, so a FIFO or a device in the font's place would
    // block or read without end: only regular files of a sane size.
    std::error_code ec;
    const std::filesystem::path onDisk = paths::fromUtf8(file);
    const bool plain = std::filesystem::is_regular_file(onDisk, ec) &&
                       std::filesystem::file_size(onDisk, ec) <= kMaxFontBytes && !ec;
    if (!plain) SDL_SetError("not a regular font file of at most %d MiB", int(kMaxFontBytes >> 20));
    TTF_Font* f = plain ? open(file, pixelSize) : nullptr;
    if (f) {
      if (outline > 0) TTF_SetFontOutline(f, outline);
      fonts_[key] = f;
      return f;
    }
    logError("render", "cannot open font " + file + ": " + TTF_GetError());
    if (file != packFont_) return nullptr;
    // A damaged pack font: the system's fonts from here on.
    packFont_.clear();
    files_.clear();
  }
  return font(family, pixelSize, outline);
}

bool FontLibrary::check(const std::string& family, std::string* error) {
  const std::string file = resolve(family);
  if (file.empty()) {
    if (error) *error = "no font for '" + family + "' on this machine";
    return false;
  }
  TTF_Font* opened = font(family, 12, 0);
  // A broken pack font gives way to the system's fonts in font(); as the
  // font the application ships it still fails the check.
  if (!opened || resolve(family) != file) {
    if (error) *error = "font " + file + " cannot be opened: " + TTF_GetError();
    return false;
  }
  // A file cut short can open (its table of contents is at the start) and
  // still draw nothing: a glyph must come out with ink in it.
  SDL_Surface* glyph = TTF_RenderUTF8_Blended(opened, "Ag", SDL_Color{255, 255, 255, 255});
  bool ink = false;
  if (glyph && SDL_LockSurface(glyph) == 0) {
    for (int y = 0; y < glyph->h && !ink; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyph->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * glyph->pitch);
      for (int x = 0; x < glyph->w && !ink; ++x) ink = (row[x] & glyph->format->Amask) != 0;
    }
    SDL_UnlockSurface(glyph);
  }
  const std::string why = glyph ? std::string("no ink in the glyphs") : std::string(TTF_GetError());
  if (glyph) SDL_FreeSurface(glyph);
  if (!ink) {
    if (error) *error = "font " + file + " opens but draws no glyph (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace engine
