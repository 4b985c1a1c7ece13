#pragma once
// Every asset name the game asks for, in one place: sprite-sheet pictures,
// frame animations, colour lookup tables, particle textures, sound effects and
// music. The asset generator makes exactly these, and a test checks the pack
// against them, so a name used in code must be listed here.
#include <string>
#include <string_view>
#include <vector>

namespace vexlo::assets {

// A frame animation: frames named prefix + "%04d" + ".png", from 0000 on.
struct AnimationEntry {
  std::string prefix;
  int frameCount = 0;
};

// A colour grading preset and the lookup picture it is read from.
struct ColorTableEntry {
  std::string preset;  // e.g. "default"
  std::string file;    // e.g. "cc/0.png"
};

class AssetCatalog {
 public:
  // Pack files outside the sheet.
  static constexpr std::string_view kSheetDescription = "sprites/sprites.plist";
  static constexpr std::string_view kSheetTexture = "sprites/sprites.pvr.ccz";
  // The font every text is drawn with (Lato Black, SIL Open Font Licence,
  // copied from Debian's fonts-lato by the build) and its licence beside it.
  static constexpr std::string_view kFont = "fonts/Lato-Black.ttf";
  static constexpr std::string_view kFontLicence = "fonts/Lato-LICENSE.txt";
  static constexpr int kColorTableWidth = 256;
  static constexpr int kColorTableHeight = 16;

  // Single pictures of the sprite sheet, with ".png".
  static const std::vector<std::string>& pictures();
  // Frame animations of the sprite sheet.
  static const std::vector<AnimationEntry>& animations();
  // Every frame name of the sheet: the pictures, then each animation's frames.
  static std::vector<std::string> allFrameNames();
  // prefix + four-digit counter + ".png".
  static std::string frameName(std::string_view prefix, int index);

  // The thirteen grading presets, in the order the main menu registers them;
  // "default" (the identity table) comes first.
  static const std::vector<ColorTableEntry>& colorTables();
  // Particle textures, e.g. "particle/square.png".
  static const std::vector<std::string>& particleTextures();
  // Sound effects and music, named without extension ("sfx/coin1", "bgm/lv1").
  static const std::vector<std::string>& soundEffects();
  static const std::vector<std::string>& musicTracks();
  // The file of a sound name: name + ".ogg".
  static std::string soundFile(std::string_view name);

  // Parts of names the game assembles at run time.
  static const std::vector<std::string>& zombiePrefixes();      // "ZombieA", ..., "ZombieC_alt"
  static const std::vector<std::string>& zombieAnimSuffixes();  // "/Walk_Side/Walk_Side_", ...
  static std::string chairPicture(int colour, int sideways, int depthwise);
  static std::string posterPicture(char series, int index);  // series 'A' or 'B', index 0..4
};

}  // namespace vexlo::assets
