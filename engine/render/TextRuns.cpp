/*
 * Measures and renders lines of text through SDL_ttf and keeps the results in two generations of a
 * bounded store. Both width and coverage go through entry, which finds or creates the one record
 * they share for a font and line, and each fills in its part on first request. Fonts are told
 * apart by address, so the store must be cleared when fonts close, as a later font could get the
 * same address.
 */
#include "engine/render/TextRuns.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace engine {
namespace {

// The whole store; the newer generation holds at most half of it.
constexpr std::size_t kBudgetBytes = std::size_t(2) << 20;
// Charged per entry, so lines that were only measured count as well: a 20-byte line costs 116
// bytes, and about 9,000 of them fill a generation.
constexpr std::size_t kEntryOverhead = 96;

}  // namespace

TextRuns& TextRuns::shared() {
  static TextRuns runs;
  return runs;
}

void TextRuns::clear() {
  newer_.clear();
  older_.clear();
  newerBytes_ = olderBytes_ = 0;
}

// May move or drop other entries, so a reference from an earlier call must not be kept across this
// one.
TextRuns::Entry& TextRuns::entry(TTF_Font* font, const std::string& line) {
  if (auto lines = newer_.find(font); lines != newer_.end()) {
    if (auto it = lines->second.find(line); it != lines->second.end()) return it->second;
  }
  Entry moved;
  if (auto lines = older_.find(font); lines != older_.end()) {
    if (auto it = lines->second.find(line); it != lines->second.end()) {
      // Taken out before the generations turn over below, otherwise it would be dropped with the
      // older one.
      moved = std::move(it->second);
      lines->second.erase(it);
      // The counter is unsigned; the min stops it wrapping below zero.
      olderBytes_ -= std::min(olderBytes_, kEntryOverhead + line.size() + moved.coverage.alpha.size());
    }
  }
  const std::size_t bytes = kEntryOverhead + line.size() + moved.coverage.alpha.size();
  // At 1 MiB the newer generation replaces the older, whose remaining entries are freed.
  if (newerBytes_ + bytes > kBudgetBytes / 2) {
    older_ = std::move(newer_);
    newer_.clear();
    olderBytes_ = newerBytes_;
    newerBytes_ = 0;
  }
  newerBytes_ += bytes;
  return newer_[font].emplace(line, std::move(moved)).first->second;
}

int TextRuns::width(TTF_Font* font, const std::string& line) {
  if (!font || line.empty()) return 0;
  Entry& e = entry(font, line);
  if (e.width >= 0) {
    ++counts_.widthHits;
    return e.width;
  }
  int w = 0, h = 0;
  // A failed measurement is stored as 0, so it is not tried again.
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) w = 0;
  e.width = w;
  ++counts_.measured;
  return w;
}

const TextRuns::Coverage* TextRuns::coverage(TTF_Font* font, const std::string& line) {
  if (!font || line.empty()) return nullptr;
  Entry* e = &entry(font, line);  // stays valid: nothing is inserted below
  // Also set after a failed render, which leaves width 0 and so gives null without another
  // attempt.
  if (e->rendered) {
    ++counts_.coverageHits;
    return e->coverage.width > 0 ? &e->coverage : nullptr;
  }
  ++counts_.rendered;
  Coverage c;
  if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
    if (text->format->Amask != 0 && text->format->BytesPerPixel == 4 && SDL_LockSurface(text) == 0) {
      c.width = text->w;
      c.height = text->h;
      c.alpha.resize(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height));
      const std::uint32_t mask = text->format->Amask;
      const int shift = text->format->Ashift;
      for (int y = 0; y < c.height; ++y) {
        // Rows are found by pitch, since a surface row may be longer than its pixels; the copy is
        // packed tightly.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(text->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * text->pitch);
        std::uint8_t* out = c.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width);
        for (int x = 0; x < c.width; ++x) out[x] = static_cast<std::uint8_t>((row[x] & mask) >> shift);
      }
      SDL_UnlockSurface(text);
    }
    SDL_FreeSurface(text);
  }
  // Counted now; the next new line makes room if this went past the budget.
  newerBytes_ += c.alpha.size();
  e->coverage = std::move(c);
  e->rendered = true;
  return e->coverage.width > 0 ? &e->coverage : nullptr;
}

}  // namespace engine
