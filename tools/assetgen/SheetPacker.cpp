/*
 * Gathers a set of pictures into one texture sheet and describes their places in a property list.
 * Packing tries growing sheet sizes until the rectangles fit, then copies the pixels and records
 * the frames. The list is written from that stored sheet and its frames, so packing has to come
 * first.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace assetgen {
namespace {
constexpr int kBorder = 2;  // 1 pixel of extruded edge + 1 transparent
}

void SheetPacker::pack(const SpriteSet& set) {
  std::vector<const std::string*> names;
  std::vector<stbrp_rect> rects;
  for (const auto& [name, image] : set.all()) {
    stbrp_rect r{};
    // The id is the index into names and ties a placed rectangle back to its picture.
    r.id = static_cast<int>(rects.size());
    r.w = image.width() + 2 * kBorder;
    r.h = image.height() + 2 * kBorder;
    rects.push_back(r);
    names.push_back(&name);
  }
  // Sizes run 512 x 256, 512 x 512, 1024 x 512 and so on to 4096 x 4096, doubling the area at each
  // step, so the first fit is the smallest tried.
  for (int side = 512; side <= 4096; side *= 2) {
    for (int h : {side / 2, side}) {
      if (h < 256) continue;
      // With as many nodes as the sheet is wide, stb_rect_pack need not round widths up.
      std::vector<stbrp_node> nodes(static_cast<std::size_t>(side));
      stbrp_context ctx;
      stbrp_init_target(&ctx, side, h, nodes.data(), static_cast<int>(nodes.size()));
      // Packing writes into the rectangles, so each attempt works on a fresh copy.
      auto attempt = rects;
      if (!stbrp_pack_rects(&ctx, attempt.data(), static_cast<int>(attempt.size()))) continue;
      sheet_ = Image(side, h);
      frames_.clear();
      for (const auto& r : attempt) {
        const Image& img = set.get(*names[r.id]);
        const int x = r.x + kBorder, y = r.y + kBorder;
        // Extrude the edge by one pixel, then the picture itself.
        for (int j = -1; j <= img.height(); ++j)
          for (int i = -1; i <= img.width(); ++i) {
            // Clamping repeats the border pixels outwards, so texture filtering at a picture's
            // edge meets its own colours and not the transparent gap.
            const int si = std::clamp(i, 0, img.width() - 1), sj = std::clamp(j, 0, img.height() - 1);
            sheet_.set(x + i, y + j, img.get(si, sj));
          }
        // The frame leaves out the border: a 20 x 10 picture takes 24 x 14, and placed at (0, 0)
        // its frame is 2, 2, 20, 10.
        frames_[*names[r.id]] = PackedFrame{x, y, img.width(), img.height()};
      }
      return;
    }
  }
  throw std::runtime_error("the pictures do not fit a 4096 x 4096 sheet");
}

std::string SheetPacker::plist(const std::string& textureFile) const {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n"
       "    <dict>\n"
       "        <key>frames</key>\n"
       "        <dict>\n";
  // Pictures are packed untrimmed and unrotated, so the offset is zero and the source size equals
  // the frame size.
  for (const auto& [name, f] : frames_) {
    o << "            <key>" << name << "</key>\n"
      << "            <dict>\n"
      << "                <key>frame</key>\n"
      << "                <string>{{" << f.x << "," << f.y << "},{" << f.width << "," << f.height << "}}</string>\n"
      << "                <key>offset</key>\n"
      << "                <string>{0,0}</string>\n"
      << "                <key>rotated</key>\n"
      << "                <false/>\n"
      << "                <key>sourceColorRect</key>\n"
      << "                <string>{{0,0},{" << f.width << "," << f.height << "}}</string>\n"
      << "                <key>sourceSize</key>\n"
      << "                <string>{" << f.width << "," << f.height << "}</string>\n"
      << "            </dict>\n";
  }
  o << "        </dict>\n"
       "        <key>metadata</key>\n"
       "        <dict>\n"
       "            <key>format</key>\n"
       "            <integer>2</integer>\n"
       "            <key>realTextureFileName</key>\n"
       "            <string>" << textureFile << "</string>\n"
       "            <key>size</key>\n"
       "            <string>{" << sheet_.width() << "," << sheet_.height() << "}</string>\n"
       "            <key>textureFileName</key>\n"
       "            <string>" << textureFile << "</string>\n"
       "        </dict>\n"
       "    </dict>\n"
       "</plist>\n";
  return o.str();
}

}  // namespace assetgen
