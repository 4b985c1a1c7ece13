/*
 * Composes a mock classroom and a stair room out of the sprite set and shows them under five
 * colour gradings, side by side with captions. Pictures are first queued in a Composer in world
 * coordinates, where y grows upwards, and nothing is painted until its render call sorts the queue
 * by layer and depth. composeRoom queues floors, walls and doors; furniture and characters follow.
 * Equal depths keep the order of queuing, so walls go in before whatever hangs on them. The two
 * rooms are then joined into one picture, which is graded once for each preset.
 */
#include "RoomPreview.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

#include "ColorTables.h"
#include "PixelFont.h"
#include "game/assets/AssetCatalog.h"

namespace assetgen {
namespace {

constexpr int kCols = 6, kRows = 6;

// World window shown: x right, y up, in pixels.
struct Window {
  int x0, y0, x1, y1;
};

struct Draw {
  float sortY;  // objects with a higher y are drawn first
  int order;    // layer: 0 floor, 1 floor overlay, 2 objects
  int seq;
  std::string picture;
  float x, y;   // picture's bottom-left corner in world coordinates
  float sx = 1, sy = 1;
  bool flipX = false;
};

class Composer {
 public:
  Composer(const SpriteSet& set, Window window) : set_(set), win_(window) {}

  void add(int layer, float sortY, const std::string& picture, float x, float y, float sx = 1, float sy = 1,
           bool flipX = false) {
    draws_.push_back({sortY, layer, static_cast<int>(draws_.size()), picture, x, y, sx, sy, flipX});
  }
  // Anchored at the picture's bottom centre, as furniture and characters are.
  void addBottomCentre(float x, float y, const std::string& picture, float ox = 0, float oy = 0, bool flip = false) {
    const Image& img = set_.get(picture);
    // oy moves the picture but not its depth: a character at y 75 with oy -3 is drawn from 72 yet
    // still sorts at 75. The half width is truncated, so a 25-pixel picture starts 12 pixels left
    // of x.
    add(2, y, picture, x - std::trunc(img.width() / 2.0f) + ox, y + oy, 1, 1, flip);
  }
  void addShadowCircle(float x, float y, float w, float h) {
    const Image& img = set_.get("Background/circleShadow.png");
    // w and h count in tenths of the shadow picture's size, so 12 by 3 scales it by 1.2 and 0.3.
    // The offsets use the scaled size to keep the middle at (x, y).
    const float sx = w / 10, sy = h / 10;
    add(1, 0, "Background/circleShadow.png", x - std::trunc(img.width() / 2.0f * sx), y - std::trunc(img.height() / 2.0f * sy), sx, sy);
  }
  void addShadowPixel(float x, float y, float w, float h) {
    add(1, 0, "Background/pixelShadow.png", x - std::trunc(w / 2), y - std::trunc(h / 2), w, h);
  }

  Image render() {
    // The sort must be stable: wallpaper, a corner shadow and a door can share one depth and rely
    // on the later call being painted on top. Within the object layer a lower y comes later, so a
    // chair at 15 covers a table at 33.
    std::stable_sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.sortY > b.sortY;
    });
    Image out(win_.x1 - win_.x0, win_.y1 - win_.y0, Rgba(6, 6, 14));
    for (const Draw& d : draws_) {
      const Image& img = set_.get(d.picture);
      const int w = static_cast<int>(std::round(img.width() * d.sx)), h = static_cast<int>(std::round(img.height() * d.sy));
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
          int si = static_cast<int>(i / d.sx), sj = static_cast<int>(j / d.sy);
          if (d.flipX) si = img.width() - 1 - si;
          // Picture row 0 is its top; world y grows upwards.
          const int wx = static_cast<int>(std::floor(d.x)) + i - win_.x0;
          // With y1 at 250, a 30-pixel tile at y 0 has its bottom row (j 29) on output row 249 and
          // its top row on 220. The final -1 is needed because y1 is exclusive.
          const int wy = win_.y1 - (static_cast<int>(std::floor(d.y)) + (h - 1 - j)) - 1;
          out.blend(wx, wy, img.get(si, sj));
        }
    }
    return out;
  }

 private:
  const SpriteSet& set_;
  Window win_;
  std::vector<Draw> draws_;
};

// What lies across one side of a tile. Door counts as closed, so tests against Open treat it like
// a wall, while tests for Wall leave it out.
enum Boundary { Open, Wall, Door };

// Grades a picture the way the game grades its sheet on the processor: each
// channel interpolated along its own axis of the 16 x 16 x 16 table.
Image grade(const Image& src, const Image& table) {
  Image out = src;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const Rgba c = src.get(x, y);
      // Table entries are 17 apart, since 255 / 15 = 17. A channel of 100 gives step 5 and
      // remainder 15, a fraction of 0.88 towards step 6.
      const int lr = c.r / 17, lg = c.g / 17, lb = c.b / 17;
      const float fr = (c.r % 17) / 17.0f, fg = (c.g % 17) / 17.0f, fb = (c.b % 17) / 17.0f;
      // The table is 256 x 16: green picks the row, and red runs inside sixteen blocks set side by
      // side for blue.
      const Rgba p = table.get(lr + 16 * lb, lg);
      // A fraction of 0 skips the neighbour, which keeps 255 in range: it gives step 15 exactly,
      // and step 16 would land in the next blue block or beyond the table.
      const float r = p.r + (fr > 0 ? (table.get(lr + 1 + 16 * lb, lg).r - p.r) * fr : 0);
      const float g = p.g + (fg > 0 ? (table.get(lr + 16 * lb, lg + 1).g - p.g) * fg : 0);
      const float b = p.b + (fb > 0 ? (table.get(lr + 16 * (lb + 1), lg).b - p.b) * fb : 0);
      out.set(x, y, Rgba(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), c.a));
    }
  return out;
}

struct DoorTile {
  // dx, dy is the step from the tile inside the room to the side the door is in: {1, 5, 0, 1} is
  // the top side of tile (1, 5).
  int col, row, dx, dy;
};

struct WallSet {
  std::string wallpaper, corner, cut, cornerCut;
};

// Floor tiles, wall pieces and floor shadows of a room, placed by the room
// decorator's rules: every tile looks at its eight neighbours.
void composeRoom(Composer& c, const std::function<bool(int, int)>& inRoom, const std::vector<DoorTile>& doors,
                 const std::function<std::string(int, int)>& floorAt, const WallSet& walls, int cols, int rows) {
  auto type = [&](int col, int row, int dx, int dy) {
    if (inRoom(col + dx, row + dy)) return Open;
    for (const auto& d : doors)
      if (d.col == col && d.row == row && d.dx == dx && d.dy == dy) return Door;
    return Wall;
  };
  const std::string& wp = walls.wallpaper;
  const std::string& wpc = walls.corner;
  const std::string& wcut = walls.cut;
  const std::string& wccut = walls.cornerCut;
  const std::string WC = "Background/WallCut/";
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      if (!inRoom(col, row)) continue;
      const std::string pic = floorAt(col, row);
      if (!pic.empty()) c.add(0, 0, pic, col * 30.0f, row * 30.0f);
      const float gx = col * 30 + 15.0f, gy = row * 30 + 15.0f;
      const Boundary B = type(col, row, 0, 1), F = type(col, row, 0, -1), L = type(col, row, -1, 0),
                     R = type(col, row, 1, 0), BL = type(col, row, -1, 1), BR = type(col, row, 1, 1),
                     FL = type(col, row, -1, -1), FR = type(col, row, 1, -1);
      // Depth comes from py alone, while oy only shifts the picture. The wall top (py 13, oy 55)
      // is drawn from gy + 68 but sorts at gy + 13, after the wallpaper at gy + 15 and before
      // furniture standing at gy.
      auto piece = [&](const std::string& p, float px, float py, float ox, float oy) {
        c.add(2, gy + py, p, gx + px + ox, gy + py + oy);
      };
      // Floor shadows along side walls.
      if (L == Wall) c.add(1, 0, "Background/pixelShadow.png", gx - 15, gy - 15, 4, 30);
      if (R == Wall) c.add(1, 0, "Background/pixelShadow.png", gx + 12, gy - 15, 3, 30);
      // Wallpaper.
      if (B != Open) {
        piece(wp, 0, 15, -15, -2);
        // A one-pixel dark column where the side wall meets the back wall. It shares the
        // wallpaper's depth, so it has to be queued after it.
        if (L == Wall) c.add(2, gy + 15, "Background/pixelShadow.png", gx - 12, gy + 13, 1, 55);
        else if (R == Wall) c.add(2, gy + 15, "Background/pixelShadow.png", gx + 12, gy + 13, 1, 55);
        if (BL == Open) piece(wpc, -17, 15, 0, -2);
        if (BR == Open) piece(wpc, 15, 15, 0, -2);
      }
      if (F == Wall) {
        piece(wcut, 0, -14, -15, -3);
        if (L == Wall) piece(wccut, -17, -14, 0, -3);
        if (R == Wall) piece(wccut, 15, -14, 0, -3);
      }
      // Wall tops.
      if (B != Open) {
        piece(WC + "HorWallFull.png", 0, 13, -15, 55);
        if (L == Wall) {
          piece(WC + "CutWallSide.png", -17, -13, 0, -2);
          piece(WC + "TransitionSide.png", -17, -13, 0, -2);
          piece(WC + "CornerRightDown.png", -15, 13, -2, 55);
        }
        if (R == Wall) {
          piece(WC + "CutWallSide.png", 13, -13, 0, -2);
          piece(WC + "TransitionSide.png", 13, -13, 0, -2);
          piece(WC + "CornerLeftDown.png", 15, 13, -2, 55);
        }
      } else {
        if (L == Wall) piece(WC + "CutWallSide.png", -17, -13, 0, -2);
        if (R == Wall) piece(WC + "CutWallSide.png", 13, -13, 0, -2);
      }
      if (F == Wall) {
        piece(WC + "CutWallBottom.png", 0, -14, -15, 5);
        if (L == Wall) piece(WC + "CornerRightUpCut.png", -15, -14, -2, 5);
        if (R == Wall) piece(WC + "CornerLeftUpCut.png", 15, -14, -2, 5);
        // A front wall with room diagonally beyond it is a corner that juts into the room. Here
        // only the stair room has one, at tile (1, 2), where both diagonals are open.
        if (FL == Open) piece(WC + "CornerRightDownCut.png", -15, -15, -2, 6);
        if (FR == Open) piece(WC + "CornerLeftDownCut.png", 15, -15, -2, 6);
      }
      // The back door shares its depth of gy + 15 with the wallpaper, so it must be queued after
      // it to be seen.
      if (B == Door) piece("Background/Door/DoorA.png", 0, 15, -15, 0);
      if (F == Door) piece("Background/Door/DoorA_cut.png", 0, -14, -15, -3);
    }
}

// A stair room below the building: up stairs on the left, blocked down stairs on the right.
Image stairRoom(const SpriteSet& set) {
  // The margins leave room for what lies outside the tiles: 70 pixels above, because wall tops
  // start 53 pixels over the last row's upper edge, and 40 below for the front wall.
  Composer c(set, Window{-20, -40, 3 * 30 + 20, 3 * 30 + 70});
  auto inRoom = [](int col, int row) {
    return col >= 0 && col < 3 && row >= 0 && row < 3 && !(col == 1 && row == 1) && !(col == 1 && row == 0);
  };
  composeRoom(
      c, inRoom, {{1, 2, 0, 1}},
      [](int col, int row) {
        if (row == 1 && col == 0) return std::string("Background/Stairs/StairsUp.png");
        if (row == 1 && col == 2) return std::string("Background/Stairs/StairsDown.png");
        return std::string("Background/Floor/TiledFloor.png");
      },
      {"Background/Wallpaper/StorageWallpaper.png", "Background/Wallpaper/StorageWallpaperCorner.png",
       "Background/Wallpaper/Wallpaper1_cut.png", "Background/Wallpaper/WallpaperCorner1_cut.png"},
      3, 3);
  // The signs hang on the back wall, mirrored as the game shows them.
  c.add(2, 75 + 15, "Background/Stairs/StairsSignUp.png", 15 + 2 - 6, 75 + 15 + 25, 1, 1, true);
  // Like the other sign, this sorts at 90, the depth of the top row's wallpaper, so both have to
  // be added after composeRoom.
  c.add(2, 75 + 15, "Background/Stairs/StairsSignDown.png", 75 - 1 - 6, 75 + 15 + 25, 1, 1, true);
  c.addBottomCentre(75, 45 - 14, "Object/StairBlocker.png");
  c.addShadowCircle(15, 75 - 3, 10, 3);
  c.addBottomCentre(15, 75, "Player/Girl_Run_Back/Girl_Run_Back_0001.png", 0, -3);
  return c.render();
}

}  // namespace

Image RoomPreview::render(const SpriteSet& set) {
  Composer c(set, Window{-20, -40, kCols * 30 + 20, kRows * 30 + 70});
  // The room: all tiles of a 2 x 2 cell room, a door in its top edge and one in its bottom edge.
  composeRoom(
      c, [](int col, int row) { return col >= 0 && col < kCols && row >= 0 && row < kRows; },
      {{1, kRows - 1, 0, 1}, {4, 0, 0, -1}}, [](int, int) { return std::string("Background/Floor/WoodFloor.png"); },
      {"Background/Wallpaper/Wallpaper2.png", "Background/Wallpaper/WallpaperCorner2.png",
       "Background/Wallpaper/Wallpaper2_cut.png", "Background/Wallpaper/WallpaperCorner2_cut.png"},
      kCols, kRows);
  auto ground = [](int col, int row, float& x, float& y) {
    x = col * 30 + 15.0f;
    y = row * 30 + 15.0f;
  };
  float x, y;
  // Back wall: vending machine, TV, a plant, a poster and an extinguisher.
  ground(3, 5, x, y);
  c.addBottomCentre(x, y, "Object/PipPopMachine_0000.png");
  // Shadows are on layer 1 and objects on layer 2, so a shadow may be queued after the thing that
  // casts it.
  c.addShadowPixel(x, y + 8, 30, 20);
  ground(4, 5, x, y);
  c.addBottomCentre(x, y - 10, "Object/TVTable.png");
  ground(0, 5, x, y);
  c.addBottomCentre(x, y - 4, "Object/PottedTree.png");
  c.addShadowCircle(x, y, 19, 12);
  ground(5, 5, x, y);
  // Sorting at y + 12 = 177 puts this after the wallpaper (180) and the wall top (178), so it
  // shows on the wall; the last 13 only lifts it.
  c.addBottomCentre(x, y + 12, "Background/WallDecoration/FireEx.png", 0, 13);
  ground(2, 5, x, y);
  c.addBottomCentre(x, y + 12, "Background/WallDecoration/PosterA/2.png", 0, 19);
  // A row of lockers.
  for (int col = 0; col < 3; ++col) {
    ground(col, 3, x, y);
    c.addBottomCentre(x, y - 8, col == 1 ? "Object/LockersRed.png" : "Object/Lockers.png");
    c.addShadowPixel(x, y, 30, 20);
  }
  // Desks facing the front, a table with chairs and papers.
  for (int col : {3, 5}) {
    ground(col, 3, x, y);
    c.addBottomCentre(x, y, "Object/DeskChair.png");
    c.addShadowPixel(x, y + 4, 16, 10);
  }
  ground(1, 1, x, y);
  c.addBottomCentre(x, y - 12, "Object/ClassRoomTable.png");
  c.addShadowPixel(x, y - 8, 28, 10);
  c.addBottomCentre(x - 3, y + 1, "Object/Paper.png");
  c.addBottomCentre(x + 4, y + 3, "Object/RedBook.png");
  ground(0, 1, x, y);
  c.addBottomCentre(x + 2, y - 8, "Object/chair/RedChairRight.png");
  ground(2, 1, x, y);
  c.addBottomCentre(x - 2, y - 8, "Object/chair/GreenChairLeft.png");
  ground(1, 0, x, y);
  c.addBottomCentre(x, y, "Object/chair/BlueChairBack.png");
  ground(1, 2, x, y);
  c.addBottomCentre(x, y - 15, "Object/chair/BlueChairFront.png");
  // Goo and a roadblock in the bottom doorway.
  ground(4, 0, x, y);
  c.addBottomCentre(x, y, "Hazard/Goo_0001.png", 0, -15);
  ground(5, 0, x, y);
  c.addBottomCentre(x, y, "Hazard/Wires_0001.png", 0, -15);
  ground(5, 1, x, y);
  c.addBottomCentre(x, y - 14, "Object/Roadblock.png");
  // The girl and three zombies, with their shadows and blood.
  ground(2, 2, x, y);
  // Everything on layer 1 has depth 0, so call order decides: the blood goes in first and the
  // characters' shadows fall over it.
  c.add(1, 0, "Blood/pool1_0005.png", x + 18, y - 10, 1.6f, 1.2f);
  c.add(1, 0, "Blood/splatter1_0004.png", x + 30, y + 8, 2.4f, 1.2f);
  c.addShadowCircle(x, y - 3, 10, 3);
  c.addBottomCentre(x, y, "Player/Girl_Idle_Front/Girl_Idle_Front_0000.png", 0, -3);
  ground(4, 2, x, y);
  c.addShadowCircle(x, y - 3, 12, 3);
  c.addBottomCentre(x, y, "ZombieA/Walk_Side/Walk_Side_0001.png", 0, -3, true);
  ground(3, 1, x, y);
  c.addShadowCircle(x, y - 3, 12, 3);
  c.addBottomCentre(x, y, "ZombieB/Idle_Front/Idle_Front_0000.png", 0, -3);
  ground(4, 4, x, y);
  c.addShadowCircle(x, y - 3, 12, 3);
  c.addBottomCentre(x, y, "ZombieC/Attack_Front/Attack_Front_0001.png", 0, -3);
  const Image classroom = c.render();
  const Image stairs = stairRoom(set);
  Image room(classroom.width() + 8 + stairs.width(), std::max(classroom.height(), stairs.height()), Rgba(0, 0, 0));
  room.draw(classroom, 0, 0);
  room.draw(stairs, classroom.width() + 8, 0);
  // The same room under a few of the floor gradings, side by side.
  const char* presets[] = {"default", "f1_a", "f1_c", "f2_a", "r_hazard_active"};
  // Each cell is 4 pixels wider than the room, and the 10 rows on top hold the caption: drawn at 2
  // and 5 high, it ends above the picture.
  Image sheet(static_cast<int>(std::size(presets)) * (room.width() + 4), room.height() + 10, Rgba(0, 0, 0));
  for (std::size_t i = 0; i < std::size(presets); ++i) {
    const int left = static_cast<int>(i) * (room.width() + 4);
    sheet.draw(grade(room, ColorTables::make(presets[i])), left, 10);
    PixelFont::draw(sheet, left + 2, 2, presets[i], Rgba(220, 220, 230));
  }
  return sheet;
}

}  // namespace assetgen
