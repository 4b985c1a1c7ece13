#pragma once
// The shared colours of the art: a school at night, lit by moonlight through
// the windows and a few tired fluorescent tubes. Every painter draws from
// these so the pieces look like one game.
#include "Image.h"

namespace assetgen::palette {

inline constexpr Rgba kClear{0, 0, 0, 0};
inline constexpr Rgba kInk{20, 18, 34};         // outlines
inline constexpr Rgba kInkSoft{38, 36, 58};     // inner lines
inline constexpr Rgba kShadow{8, 8, 20, 110};   // floor shadows

// Skin and hair.
inline constexpr Rgba kSkin{242, 200, 170};
inline constexpr Rgba kSkinShade{206, 156, 138};
inline constexpr Rgba kHair{34, 30, 52};
inline constexpr Rgba kHairLight{70, 64, 104};

// Uniforms.
inline constexpr Rgba kShirt{232, 236, 246};
inline constexpr Rgba kShirtShade{176, 184, 212};
inline constexpr Rgba kNavy{46, 54, 100};
inline constexpr Rgba kNavyShade{30, 34, 70};
inline constexpr Rgba kScarf{214, 52, 64};
inline constexpr Rgba kStocking{40, 38, 58};
inline constexpr Rgba kShoe{86, 50, 42};

// Steel.
inline constexpr Rgba kBlade{222, 232, 244};
inline constexpr Rgba kBladeShade{150, 164, 188};
inline constexpr Rgba kHilt{52, 34, 40};
inline constexpr Rgba kGuard{214, 176, 72};

// Blood.
inline constexpr Rgba kBlood{150, 16, 28};
inline constexpr Rgba kBloodDark{96, 8, 22};
inline constexpr Rgba kBloodLight{196, 36, 44};

// Building.
inline constexpr Rgba kWallCap{58, 58, 80};       // top of walls
inline constexpr Rgba kWallCapLight{88, 88, 116};
inline constexpr Rgba kWallEdge{30, 30, 46};
inline constexpr Rgba kWood{150, 102, 64};
inline constexpr Rgba kWoodLight{182, 132, 86};
inline constexpr Rgba kWoodDark{104, 68, 46};
inline constexpr Rgba kMetal{136, 146, 164};
inline constexpr Rgba kMetalLight{182, 192, 208};
inline constexpr Rgba kMetalDark{88, 96, 118};
inline constexpr Rgba kScreenGlow{120, 220, 255};
inline constexpr Rgba kLeaf{62, 130, 74};
inline constexpr Rgba kLeafLight{104, 176, 92};
inline constexpr Rgba kLeafDark{36, 84, 56};

// GUI.
inline constexpr Rgba kPanel{26, 30, 58};
inline constexpr Rgba kPanelLight{58, 66, 118};
inline constexpr Rgba kPanelBorder{196, 206, 236};
inline constexpr Rgba kHighlight{255, 186, 0};
inline constexpr Rgba kGold{255, 206, 64};
inline constexpr Rgba kGoldDark{196, 132, 20};

}  // namespace assetgen::palette
