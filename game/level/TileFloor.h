#pragma once
// A plain floor tile showing the picture it was made with.
#include <string>

#include "game/level/Tile.h"

class TileFloor : public Tile {
 public:
  explicit TileFloor(std::string pictureName) : picture(std::move(pictureName)) {}
  ~TileFloor() override;

  void init(int col, int row, Level* level) override;

  std::string picture;
};
