/*
 * Spells out the fixed asset names and holds the small rules that assemble the others, so a listed
 * name and one built at run time come out the same. The picture and animation lists are filled by
 * two local functions, which call back into the class's own helpers for posters, chairs and
 * zombies. A list is a function-local static: the first call builds it, and later calls return a
 * const reference to the same object. allFrameNames joins both lists into one flat list of sheet
 * frames, newly built on each call.
 */
#include "game/assets/AssetCatalog.h"

#include <cstdio>

namespace vexlo::assets {
namespace {

// Runs once, as the initialiser of the static in pictures(). The result holds the literal names
// first, then ten posters, then fifteen chairs. Nothing removes duplicates, so a name the loops
// below produce must not be typed into the literal list as well.
std::vector<std::string> buildPictures() {
  std::vector<std::string> p = {
      // Floors, shadows, walls, doors, stairs.
      "Background/Floor/TiledFloor.png",
      "Background/Floor/GreenFloor.png",
      "Background/Floor/BasementFloor.png",
      "Background/Floor/SpeckFloor.png",
      "Background/Floor/WoodFloor.png",
      "Background/pixelShadow.png",
      "Background/circleShadow.png",
      "Background/Wallpaper/Wallpaper1.png",
      "Background/Wallpaper/WallpaperCorner1.png",
      "Background/Wallpaper/Wallpaper1_cut.png",
      "Background/Wallpaper/WallpaperCorner1_cut.png",
      "Background/Wallpaper/Wallpaper2.png",
      "Background/Wallpaper/WallpaperCorner2.png",
      "Background/Wallpaper/Wallpaper2_cut.png",
      "Background/Wallpaper/WallpaperCorner2_cut.png",
      "Background/Wallpaper/BasementWallpaper.png",
      "Background/Wallpaper/BasementWallpaperCorner.png",
      "Background/Wallpaper/StorageWallpaper.png",
      "Background/Wallpaper/StorageWallpaperCorner.png",
      "Background/WallCut/HorWallFull.png",
      "Background/WallCut/TransitionSide.png",
      "Background/WallCut/CutWallSide.png",
      "Background/WallCut/CutWallBottom.png",
      "Background/WallCut/CornerLeftDown.png",
      "Background/WallCut/CornerLeftDownCut.png",
      "Background/WallCut/CornerRightDown.png",
      "Background/WallCut/CornerRightDownCut.png",
      "Background/WallCut/CornerLeftUpCut.png",
      "Background/WallCut/CornerRightUpCut.png",
      "Background/Door/DoorA.png",
      "Background/Door/DoorA_cut.png",
      "Background/Stairs/StairsUp.png",
      "Background/Stairs/StairsDown.png",
      "Background/Stairs/StairsSignUp.png",
      "Background/Stairs/StairsSignDown.png",
      "Background/WallDecoration/FireEx.png",
      "Background/WallDecoration/NoSmoking.png",
      "Background/WallDecoration/Board.png",
      // Furniture and loose things.
      "Object/Lockers.png",
      "Object/LockersRed.png",
      "Object/SwordStand.png",
      "Object/StairBlocker.png",
      "Object/TVTable.png",
      "Object/DesktopTable.png",
      "Object/DesktopSpecialTable.png",
      "Object/Desktop.png",
      "Object/DesktopSpecial.png",
      "Object/DeskChair.png",
      "Object/ClassRoomTable.png",
      "Object/WaterFountain.png",
      "Object/TrashCan.png",
      "Object/PottedTree.png",
      "Object/Roadblock.png",
      "Object/Paper.png",
      "Object/RedBook.png",
      "Object/BackPack.png",
      "Object/SpilledBackpack.png",
      "Object/MopBucket.png",
      // GUI.
      "GUI/guiBox.png",
      "GUI/guiBoxHighlight.png",
      "GUI/Balloon/balloon.png",
      "GUI/Balloon/balloonHighlight.png",
      "GUI/Balloon/ellipsis.png",
      "GUI/Balloon/x.png",
      "GUI/info.png",
      "GUI/Symbol/TV.png",
      "GUI/Symbol/coin.png",
      "GUI/deathDisk.png",
      "GUI/hand.png",
      "GUI/circle.png",
      "GUI/logo_z.png",
      "GUI/logo_r.png",
      "GUI/logo_b.png",
      "GUI/vexlomark.png",
      "GUI/Items/MedKit.png",
      "GUI/Items/BlueCan.png",
      "GUI/Items/YellowCan.png",
      "GUI/Items/RedCan.png",
      "GUI/Items/Burger.png",
      "GUI/HUD/face_idle.png",
      "GUI/HUD/face_alert.png",
      "GUI/HUD/face_white.png",
      "GUI/HUD/face_recharge.png",
      "GUI/HUD/face_recharge_progress.png",
      "GUI/HUD/face_hit.png",
      "GUI/HUD/lifeBar.png",
      "GUI/HUD/lifeBarCapLeft.png",
      "GUI/HUD/lifeBarCapRight.png",
      "GUI/HUD/lifeProgress.png",
      "GUI/HUD/powerBar.png",
      "GUI/HUD/powerBarCapLeft.png",
      "GUI/HUD/powerBarCapRight.png",
      "GUI/HUD/powerProgress.png",
  };
  // Two series of five pictures each, from "Background/WallDecoration/PosterA/0.png" to
  // "Background/WallDecoration/PosterB/4.png".
  for (char series : {'A', 'B'})
    for (int i = 0; i < 5; ++i) p.push_back(AssetCatalog::posterPicture(series, i));
  // The colours 0 to 2 are those chairPicture has a word for; a fourth colour needs a word there
  // before this bound is raised.
  for (int colour = 0; colour < 3; ++colour) {
    // The five calls cover each direction word chairPicture can give. For colour 0 they add
    // RedChairLeft, RedChairRight, RedChairFront, RedChairBack and the plain RedChair.
    p.push_back(AssetCatalog::chairPicture(colour, -1, 0));
    p.push_back(AssetCatalog::chairPicture(colour, 1, 0));
    p.push_back(AssetCatalog::chairPicture(colour, 0, -1));
    p.push_back(AssetCatalog::chairPicture(colour, 0, 1));
    p.push_back(AssetCatalog::chairPicture(colour, 0, 0));
  }
  return p;
}

// The number beside a prefix is a count, not the last index: 4 stands for frames 0000 to 0003. A
// prefix has to end in its underscore, because frameName puts the digits straight after it.
std::vector<AnimationEntry> buildAnimations() {
  std::vector<AnimationEntry> a = {
      {"Player/Girl_Idle_Back/Girl_Idle_Back_", 4},
      {"Player/Girl_Idle_Front/Girl_Idle_Front_", 4},
      {"Player/Girl_Run_Back/Girl_Run_Back_", 6},
      {"Player/Girl_Run_Front/Girl_Run_Front_", 6},
      {"Player/Girl_Run_Side/Girl_Run_Side_", 6},
      {"Player/Girl_Alert_Back/Girl_Alert_Back_", 2},
      {"Player/Girl_Alert_Front/Girl_Alert_Front_", 2},
      {"Player/Girl_Attack_Back/Girl_Attack_Back_", 4},
      {"Player/Girl_Attack_Front/Girl_Attack_Front_", 4},
      {"Player/Girl_Attack_Side/Girl_Attack_Side_", 4},
      {"Player/Girl_Hurt/Girl_Hurt_", 2},
      // The death animation's folder and prefix differ in case; the game asks for this name.
      {"Player/Girl_Die/GIrl_Die_", 8},
      {"Blood/splatter1_", 5},
      {"Blood/splatter2_", 5},
      {"Blood/pool1_", 6},
      {"Hazard/Wires_", 4},
      {"Hazard/Spikes_", 4},
      {"Hazard/Goo_", 4},
      {"Object/PipPopMachine_", 4},
      {"Object/TVTableOn_", 4},
  };
  // Pairs each of the 4 prefixes with each of the 9 suffixes, which adds 36 animations. Both lists
  // are built on demand inside their getters, so it does not matter that this runs while another
  // static is being initialised.
  for (const auto& prefix : AssetCatalog::zombiePrefixes())
    for (const auto& suffix : AssetCatalog::zombieAnimSuffixes()) {
      // The frame count hangs on the suffix text alone: "/Walk_Side/Walk_Side_" gets 6 frames, the
      // idle and attack suffixes get 4. One prefix therefore stands for 3 * 6 + 6 * 4 = 42 frames.
      const bool walk = suffix.find("Walk") != std::string::npos;
      a.push_back({prefix + suffix, walk ? 6 : 4});
    }
  return a;
}

}  // namespace

// The list is never changed after it is built, so callers may keep the reference, or pointers into
// the list, while the program runs.
const std::vector<std::string>& AssetCatalog::pictures() {
  static const std::vector<std::string> list = buildPictures();
  return list;
}

const std::vector<AnimationEntry>& AssetCatalog::animations() {
  static const std::vector<AnimationEntry> list = buildAnimations();
  return list;
}

std::vector<std::string> AssetCatalog::allFrameNames() {
  // A copy, so that the frames appended below do not end up in the shared picture list.
  std::vector<std::string> names = pictures();
  // Turns each animation into its single frames: {"Blood/pool1_", 6} adds "Blood/pool1_0000.png"
  // to "Blood/pool1_0005.png".
  for (const auto& anim : animations())
    for (int i = 0; i < anim.frameCount; ++i) names.push_back(frameName(anim.prefix, i));
  return names;
}

std::string AssetCatalog::frameName(std::string_view prefix, int index) {
  char counter[16];
  // Pads with zeros to at least four digits: 7 becomes "0007", while 12345 keeps all five. Sixteen
  // bytes hold any 32-bit int with its sign and the closing null.
  std::snprintf(counter, sizeof counter, "%04d", index);
  return std::string(prefix) + counter + ".png";
}

// The picture's name cannot be worked out from the preset's, as "r_hazard_active" with
// "cc/r_ha.png" shows, so each pair is written out. The order of the entries matters to the menu
// that registers them.
const std::vector<ColorTableEntry>& AssetCatalog::colorTables() {
  static const std::vector<ColorTableEntry> list = {
      {"default", "cc/0.png"},    {"invert", "cc/i.png"},          {"white", "cc/w.png"},
      {"black", "cc/b.png"},      {"r_hazard_active", "cc/r_ha.png"}, {"hit", "cc/hh.png"},
      {"f1_0", "cc/f1z.png"},     {"f1_a", "cc/f1a.png"},          {"f1_b", "cc/f1b.png"},
      {"f1_c", "cc/f1c.png"},     {"f2_a", "cc/f2a.png"},          {"f2_b", "cc/f2b.png"},
      {"f2_c", "cc/f2c.png"},
  };
  return list;
}

const std::vector<std::string>& AssetCatalog::particleTextures() {
  static const std::vector<std::string> list = {"particle/square.png"};
  return list;
}

const std::vector<std::string>& AssetCatalog::soundEffects() {
  static const std::vector<std::string> list = {
      "sfx/bite1",  "sfx/bloody1", "sfx/bloody2", "sfx/click1", "sfx/coin1",  "sfx/death1",
      "sfx/electric", "sfx/item1", "sfx/soda1",   "sfx/sword1", "sfx/sword2", "sfx/sword3",
      "sfx/whoosh1", "sfx/whoosh2", "sfx/wood1",  "sfx/wood2",  "sfx/zombie1",
  };
  return list;
}

const std::vector<std::string>& AssetCatalog::musicTracks() {
  static const std::vector<std::string> list = {"bgm/menu", "bgm/lv1", "bgm/lv2", "bgm/lock1"};
  return list;
}

// The extension is added without looking at the name, so it must be passed bare, as the sound and
// music lists hold it: "sfx/coin1" gives "sfx/coin1.ogg".
std::string AssetCatalog::soundFile(std::string_view name) { return std::string(name) + ".ogg"; }

// These end without a slash because the suffixes bring their own.
const std::vector<std::string>& AssetCatalog::zombiePrefixes() {
  static const std::vector<std::string> list = {"ZombieA", "ZombieB", "ZombieC", "ZombieC_alt"};
  return list;
}

// A suffix starts with a slash and ends in an underscore, so prefix, suffix and counter join
// without separators: "ZombieC_alt" + "/Walk_Side/Walk_Side_" + "0005.png". A new suffix gets six
// frames if it contains "Walk" and four otherwise.
const std::vector<std::string>& AssetCatalog::zombieAnimSuffixes() {
  static const std::vector<std::string> list = {
      "/Idle_Back/Idle_Back_",     "/Idle_Front/Idle_Front_",     "/Idle_Side/Idle_Side_",
      "/Walk_Back/Walk_Back_",     "/Walk_Front/Walk_Front_",     "/Walk_Side/Walk_Side_",
      "/Attack_Back/Attack_Back_", "/Attack_Front/Attack_Front_", "/Attack_Side/Attack_Side_",
  };
  return list;
}

std::string AssetCatalog::chairPicture(int colour, int sideways, int depthwise) {
  // A colour outside 0 to 2 is not refused: its word is empty, and the name starts at "Chair".
  const char* colourWord = colour == 0 ? "Red" : colour == 1 ? "Green" : colour == 2 ? "Blue" : "";
  const char* direction = "";
  // The later tests overwrite the earlier ones, so depth wins over side: (1, -1) gives "Front",
  // not "Right". Zero on both axes, or a value other than -1 and 1, leaves the direction empty.
  if (sideways == -1) direction = "Left";
  if (sideways == 1) direction = "Right";
  if (depthwise == -1) direction = "Front";
  if (depthwise == 1) direction = "Back";
  return std::string("Object/chair/") + colourWord + "Chair" + direction + ".png";
}

// The series is appended as a character, and the index without padding, unlike an animation
// frame's counter: ('B', 3) gives "Background/WallDecoration/PosterB/3.png".
std::string AssetCatalog::posterPicture(char series, int index) {
  return std::string("Background/WallDecoration/Poster") + series + "/" + std::to_string(index) + ".png";
}

}  // namespace vexlo::assets
