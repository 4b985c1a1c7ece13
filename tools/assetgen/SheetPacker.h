#pragma once
// Packs every picture into one sheet (stb_rect_pack) and writes the frame
// description in the usual sprite-sheet plist form.
#include <map>
#include <string>

#include "Image.h"
#include "SpriteSet.h"

namespace assetgen {

struct PackedFrame {
  int x = 0, y = 0, width = 0, height = 0;
};

class SheetPacker {
 public:
  // Pictures are kept whole (no trimming, no rotation), one transparent pixel
  // apart plus a one-pixel copy of their edge, so scaled and tiled frames
  // never sample a neighbour. Throws when they do not fit a 4096 square.
  void pack(const SpriteSet& set);

  const Image& sheet() const { return sheet_; }
  const std::map<std::string, PackedFrame>& frames() const { return frames_; }
  // The plist text; textureFile is the sheet's file name as the plist names it.
  std::string plist(const std::string& textureFile) const;

 private:
  Image sheet_;
  std::map<std::string, PackedFrame> frames_;
};

}  // namespace assetgen
