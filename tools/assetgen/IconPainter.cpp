#include "IconPainter.h"

#include "Palette.h"

namespace assetgen {
using namespace palette;
namespace {

// The tile: a rounded square with the HUD's border, leaving `margin` clear.
void tile(Image& img, int margin, int radius) {
  const int n = img.width();
  const int a = margin, b = n - margin;  // [a, b)
  for (int y = a; y < b; ++y)
    for (int x = a; x < b; ++x) {
      const int dx = x < a + radius ? a + radius - x : x >= b - radius ? x - (b - radius - 1) : 0;
      const int dy = y < a + radius ? a + radius - y : y >= b - radius ? y - (b - radius - 1) : 0;
      if (dx * dx + dy * dy > radius * radius) continue;
      img.set(x, y, kPanel);
    }
  // The border: every tile pixel with a clear neighbour.
  Image copy = img;
  for (int y = a; y < b; ++y)
    for (int x = a; x < b; ++x) {
      if (copy.get(x, y).a == 0) continue;
      const bool edge = copy.get(x - 1, y).a == 0 || copy.get(x + 1, y).a == 0 || copy.get(x, y - 1).a == 0 ||
                        copy.get(x, y + 1).a == 0;
      if (edge) img.set(x, y, kInk);
    }
  // A lighter band along the top, as the HUD's panels have.
  for (int x = a + radius; x < b - radius; ++x) img.set(x, a + 1, kPanelLight);
}

// 16 x 16: every pixel placed by hand. Rows top to bottom; one letter a colour.
//   . clear  k ink  p panel  h hair  l hair light  s skin  d skin shade
//   e eye  w blade  g guard  b grip  r scarf  c shirt  n navy
const char* kIcon16[16] = {
    "..kkkkkkkkkkkk..",
    ".kppppppppppppwk",
    "kpppphhhhhhppwpk",
    "kppphlhhhhhhwppk",
    "kpphhhhhhhhhhppk",
    "kpphhsshhsshhppk",
    "kpphsssssssshppk",
    "kpphsesssseshppk",
    "kpphsssssssshppk",
    "kpphhssddsshhppk",
    "kpghhhsssshhhppk",
    "kbpnnncrrcnnnppk",
    "kbnnnncrrcnnnnpk",
    "kpnnnnccccnnnnpk",
    ".knnnnnnnnnnnnk.",
    "..kkkkkkkkkkkk..",
};

Rgba colour16(char c) {
  switch (c) {
    case 'k': return kInk;
    case 'p': return kPanel;
    case 'h': return kHair;
    case 'l': return kHairLight;
    case 's': return kSkin;
    case 'd': return kSkinShade;
    case 'e': return Rgba(40, 30, 60);
    case 'w': return kBlade;
    case 'g': return kGuard;
    case 'b': return kHilt;
    case 'r': return kScarf;
    case 'c': return kShirt;
    case 'n': return kNavy;
    default: return kClear;
  }
}

Image icon16() {
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.set(x, y, colour16(kIcon16[y][x]));
  return img;
}

// The blade: a straight katana from the hilt (lower left) to the tip (upper
// right), its edge a light line on a shaded back, the guard a gold bar.
void blade(Image& img, float hx, float hy, float tx, float ty, float width) {
  img.thickLine(hx, hy, tx, ty, width + 2, kInk);
  img.thickLine(hx, hy, tx, ty, width, kBladeShade);
  const float ox = width * 0.25f, oy = -width * 0.25f;
  img.thickLine(hx + ox, hy + oy, tx + ox * 0.5f, ty + oy * 0.5f, width * 0.5f, kBlade);
}

// Sizes 24 and up, from the head's proportions on a grid of `n`. `detail`
// says how much the grid holds: 1 at 24 (eyes as two pixels, no highlight),
// 2 at 32 and 48, 3 at 64 (the master: shine in the eyes and hair, cheeks).
Image drawn(int n, int detail) {
  Image img(n, n);
  const float u = n / 32.0f;  // the 32-grid unit
  tile(img, 0, n <= 24 ? 3 : static_cast<int>(4 * u + 0.5f));
  const auto R = [u](float v) { return v * u; };

  // The katana, behind her: hilt at her left shoulder, tip at the upper right.
  blade(img, R(7), R(24), R(28.5f), R(3.5f), n <= 24 ? 1.5f : R(2.2f));
  img.thickLine(R(5.5f), R(25.5f), R(8.5f), R(22.5f), R(2.6f), kHilt);  // the grip
  img.thickLine(R(6.5f), R(21.5f), R(10), R(25), R(1.6f) < 1 ? 1 : R(1.6f), kGuard);

  // Shoulders: the sailor collar in navy over the white shirt, the red scarf.
  img.fillEllipse(R(16), R(31), R(11), R(6), kInk);
  img.fillEllipse(R(16), R(31), R(10), R(5), kShirt);
  img.fillPolygon({R(6), R(28), R(12), R(25.5f), R(14), R(31), R(6), R(31)}, kNavy);
  img.fillPolygon({R(26), R(28), R(20), R(25.5f), R(18), R(31), R(26), R(31)}, kNavy);
  img.fillPolygon({R(13.5f), R(26), R(18.5f), R(26), R(16), R(30.5f)}, kScarf);

  // Hair behind, the face, the fringe and the side locks.
  img.fillEllipse(R(16), R(14), R(10.5f), R(10.5f), kInk);
  img.fillEllipse(R(16), R(14), R(9.5f), R(9.5f), kHair);
  img.fillRect(static_cast<int>(R(6.5f)), static_cast<int>(R(14)), static_cast<int>(R(19)),
               static_cast<int>(R(9)), kHair);
  img.fillEllipse(R(16), R(16.5f), R(7), R(7.5f), kSkin);
  img.fillEllipse(R(16), R(9.5f), R(8.5f), R(4.5f), kHair);
  img.fillRect(static_cast<int>(R(8.5f)), static_cast<int>(R(10)), static_cast<int>(R(3)),
               static_cast<int>(R(8)), kHair);
  img.fillRect(static_cast<int>(R(20.5f)), static_cast<int>(R(10)), static_cast<int>(R(3)),
               static_cast<int>(R(8)), kHair);
  // The chin's shade.
  img.fillRect(static_cast<int>(R(13.5f)), static_cast<int>(R(22)), static_cast<int>(R(5)), 1, kSkinShade);

  // Eyes: set on whole pixels, two apart from the middle.
  const Rgba eye(40, 30, 60);
  const int ew = detail == 1 ? 1 : static_cast<int>(R(2) + 0.5f);
  const int eh = detail == 1 ? 2 : static_cast<int>(R(3) + 0.5f);
  const int ey = static_cast<int>(R(16));
  const int lx = static_cast<int>(R(12.5f)), rx = n - 1 - lx - (ew - 1);
  img.fillRect(lx, ey, ew, eh, eye);
  img.fillRect(rx, ey, ew, eh, eye);
  if (detail >= 2) {
    img.set(lx, ey, Rgba(255, 255, 255));
    img.set(rx, ey, Rgba(255, 255, 255));
    // Brows drawn down: she is ready.
    img.fillRect(lx - 1, ey - 2, ew + 1, 1, kHair);
    img.fillRect(rx, ey - 2, ew + 1, 1, kHair);
  }
  if (detail >= 3) {
    img.fillRect(lx - 2, ey + eh + 1, 2, 1, Rgba(240, 160, 160));  // cheeks
    img.fillRect(rx + ew, ey + eh + 1, 2, 1, Rgba(240, 160, 160));
    img.fillRect(static_cast<int>(R(11)), static_cast<int>(R(7)), static_cast<int>(R(4)), 1, kHairLight);
    img.fillRect(static_cast<int>(R(15)), static_cast<int>(R(20.5f)), 2, 1, kSkinShade.shade(-0.2f));  // mouth
  } else {
    img.set(static_cast<int>(R(12)), static_cast<int>(R(7.5f)), kHairLight);
    img.set(static_cast<int>(R(13)), static_cast<int>(R(7.5f)), kHairLight);
  }
  return img;
}

}  // namespace

const std::vector<int>& IconPainter::sizes() {
  static const std::vector<int> s = {16, 24, 32, 48, 64, 128, 256, 512};
  return s;
}

Image IconPainter::icon(int size) {
  switch (size) {
    case 16: return icon16();
    case 24: return drawn(24, 1);
    case 32: return drawn(32, 2);
    case 48: return drawn(48, 2);
    default: break;
  }
  // 64 and up: the master, enlarged by a whole number.
  const Image master = drawn(64, 3);
  return size <= 64 ? master : master.scaled(size / 64);
}

}  // namespace assetgen
