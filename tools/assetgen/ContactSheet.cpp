/*
 * Lays out the catalogue's pictures and animations on one labelled sheet for looking over. render
 * first collects a Cell for each entry found in the set, then flows the cells into rows, and only
 * then creates the sheet, because its height follows from the last row. Cells point at images
 * owned by the SpriteSet, and placements point at cells, so neither may change while drawing.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "PixelFont.h"
#include "game/assets/AssetCatalog.h"

namespace assetgen {
namespace {

constexpr int kWidth = 1600;
constexpr int kPad = 6;
const Rgba kText(230, 232, 240);
const Rgba kDim(150, 156, 176);

struct Cell {
  std::vector<const Image*> frames;  // one for a picture, several for an animation
  std::string label;
  int scale = 2;
  int width() const {
    int w = 0;
    for (const Image* f : frames) w += f->width() * scale + 3;
    // A label wider than its frames sets the width, so neighbouring labels do not run into each
    // other.
    return std::max(w, PixelFont::width(label)) + kPad;
  }
  int height() const {
    int h = 0;
    for (const Image* f : frames) h = std::max(h, f->height() * scale);
    // Animations need 16 rows below the frames for a number and a label; a single picture needs 10
    // for the label alone.
    return h + (frames.size() > 1 ? 16 : 10) + kPad;
  }
};

void checker(Image& img, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      img.set(x + i, y + j, ((i / 4 + j / 4) % 2) ? Rgba(52, 54, 66) : Rgba(64, 66, 80));
}

}  // namespace

Image ContactSheet::render(const SpriteSet& set) {
  using vexlo::assets::AssetCatalog;
  std::vector<Cell> cells;
  for (const auto& name : AssetCatalog::pictures()) {
    if (!set.has(name)) continue;
    const Image& img = set.get(name);
    Cell c{{&img}, name, img.width() > 120 || img.height() > 80 ? 1 : 2};
    if (name == "Background/pixelShadow.png") c.scale = 8;
    cells.push_back(c);
  }
  for (const auto& anim : AssetCatalog::animations()) {
    Cell c{{}, anim.prefix + "####.png", 2};
    for (int i = 0; i < anim.frameCount; ++i) {
      const std::string name = AssetCatalog::frameName(anim.prefix, i);
      if (set.has(name)) c.frames.push_back(&set.get(name));
    }
    // An animation with no frames in the set gets no cell.
    if (!c.frames.empty()) cells.push_back(c);
  }
  // Flow the cells into rows.
  struct Placed {
    const Cell* cell;
    int x, y;
  };
  // Filled only once cells is complete, since a growing vector could move its elements and leave
  // these pointers dangling.
  std::vector<Placed> placed;
  int x = kPad, y = 24, rowH = 0;
  for (const Cell& c : cells) {
    if (x + c.width() > kWidth) {
      x = kPad;
      y += rowH;
      rowH = 0;
    }
    placed.push_back({&c, x, y});
    x += c.width();
    rowH = std::max(rowH, c.height());
  }
  Image sheet(kWidth, y + rowH + kPad, Rgba(28, 28, 38));
  PixelFont::draw(sheet, kPad, 6, "MORVALEN ASSET PACK - EVERY FRAME OF THE SPRITE SHEET", kText, 2);
  for (const Placed& p : placed) {
    const Cell& c = *p.cell;
    int fx = p.x;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Image& f = *c.frames[i];
      const int w = f.width() * c.scale, h = f.height() * c.scale;
      checker(sheet, fx, p.y, w, h);
      // Dividing by the scale repeats each source pixel as a block; at scale 2, columns 6 and 7
      // both read column 3. Blending lets the checker show through transparent parts.
      for (int j = 0; j < h; ++j)
        for (int k = 0; k < w; ++k) sheet.blend(fx + k, p.y + j, f.get(k / c.scale, j / c.scale));
      if (c.frames.size() > 1) {
        char num[8];
        std::snprintf(num, sizeof num, "%04d", static_cast<int>(i));
        PixelFont::draw(sheet, fx, p.y + h + 2, num, kDim);
      }
      fx += w + 3;
    }
    // Frames are aligned at the top, so the label goes below the tallest one.
    int h = 0;
    for (const Image* f : c.frames) h = std::max(h, f->height() * c.scale);
    PixelFont::draw(sheet, p.x, p.y + h + (c.frames.size() > 1 ? 9 : 2), c.label, kText);
  }
  return sheet;
}

}  // namespace assetgen
