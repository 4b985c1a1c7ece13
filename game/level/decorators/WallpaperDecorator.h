#pragma once
// The back wall's wallpaper with its corners, and the cut wallpaper along
// the front wall. The pictures come from the room's architect at each load.
#include <string>

#include "game/level/decorators/PieceDecorator.h"

class WallpaperDecorator : public PieceDecorator {
 public:
  void decoratePrepare(Level* level, std::vector<BoundaryTile>& boundaryTiles) override;

  std::string wallpaper = "Background/Wallpaper/Wallpaper1.png";
  vexlo::Vec2f wallpaperOffset{-15, -2};
  std::string corner = "Background/Wallpaper/WallpaperCorner1.png";
  vexlo::Vec2f cornerOffset{0, -2};
  std::string cut = "Background/Wallpaper/Wallpaper1_cut.png";
  vexlo::Vec2f cutOffset{-15, -3};
  std::string cornerCut = "Background/Wallpaper/WallpaperCorner1_cut.png";
  vexlo::Vec2f cornerCutOffset{0, -3};
};
