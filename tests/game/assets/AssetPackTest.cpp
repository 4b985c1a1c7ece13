// Checks the generated asset pack in <build>/assets against the asset catalogue.
#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml2.h>
#include <vorbis/vorbisfile.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/SheetContainer.h"
#include "game/assets/AssetCatalog.h"
#include "morvalen/BuildSettings.h"

namespace fs = std::filesystem;
using vexlo::assets::AssetCatalog;

namespace {

// The catalogue holds names relative to the pack, so each file a test opens is joined to this
// folder of the build tree.
const fs::path kPack = fs::path(MORVALEN_BUILD_DIR) / "assets";

// Position and size in sheet pixels, counted from the top left corner. Entries without a readable
// frame stay all zero and a rotated one gets a width of -1; the sheet test refuses both by asking
// for a width above 0.
struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// What the tests need of the sheet description. Without metadata the size stays 0 x 0 and the
// texture name empty, which then shows up as a mismatch against the decoded sheet and the
// catalogue.
struct Plist {
  std::map<std::string, FrameRect> frames;
  int width = 0, height = 0;
  std::string texture;
};

// Reads a size written as text: "{512,256}" sets a to 512 and b to 256. A null text is refused
// before sscanf sees it, so a caller may pass GetText() of an empty element directly.
bool parsePair(const char* text, int& a, int& b) {
  return text && std::sscanf(text, "{%d,%d}", &a, &b) == 2;
}

// Walks the property list by hand. A dict there is a flat row of siblings, key, value, key, value,
// so a value is found as the element after its key. The error text is set just for an unreadable
// file or a missing top dict; unknown keys are skipped.
std::optional<Plist> loadPlist(std::string* error) {
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile((kPack / std::string(AssetCatalog::kSheetDescription)).c_str()) != tinyxml2::XML_SUCCESS) {
    *error = "cannot read the plist";
    return std::nullopt;
  }
  const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
  root = root ? root->FirstChildElement("dict") : nullptr;
  if (!root) {
    *error = "no top dict";
    return std::nullopt;
  }
  Plist out;
  for (const tinyxml2::XMLElement* key = root->FirstChildElement("key"); key;
       key = key->NextSiblingElement("key")) {
    const tinyxml2::XMLElement* value = key->NextSiblingElement();
    const std::string k = key->GetText() ? key->GetText() : "";
    if (k == "frames" && value) {
      for (const auto* fk = value->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
        const auto* fd = fk->NextSiblingElement("dict");
        FrameRect r;
        for (const auto* p = fd ? fd->FirstChildElement("key") : nullptr; p;
             p = p->NextSiblingElement("key")) {
          const std::string pk = p->GetText() ? p->GetText() : "";
          const auto* pv = p->NextSiblingElement();
          // A value such as "{{2,40},{30,30}}" gives x 2, y 40, w 30 and h 30.
          if (pk == "frame" && pv && pv->GetText())
            std::sscanf(pv->GetText(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
          // A property list writes a boolean as an empty element named true or false, so the
          // element's name is compared and not its text.
          if (pk == "rotated" && pv && std::string(pv->Name()) != "false") r.w = -1;  // we never rotate
        }
        // Should a name occur twice, the later rectangle replaces the earlier one.
        out.frames[fk->GetText()] = r;
      }
    } else if (k == "metadata" && value) {
      for (const auto* mk = value->FirstChildElement("key"); mk; mk = mk->NextSiblingElement("key")) {
        const std::string m = mk->GetText() ? mk->GetText() : "";
        const auto* mv = mk->NextSiblingElement();
        if (m == "size" && mv) parsePair(mv->GetText(), out.width, out.height);
        if (m == "textureFileName" && mv && mv->GetText()) out.texture = mv->GetText();
      }
    }
  }
  return out;
}

// Parses the description on the first call and hands the same object to every test after that. A
// load failure is reported once, in the test that happens to call first; later callers get an
// empty Plist, so a test that loops over the frames passes trivially unless it asserts that there
// are some.
const Plist& plist() {
  static const Plist p = [] {
    std::string error;
    auto loaded = loadPlist(&error);
    EXPECT_TRUE(loaded.has_value()) << error;
    return loaded.value_or(Plist{});
  }();
  return p;
}

// Goes through the engine's own container decoder, so the pixels tested are the ones it produces.
// The result is RGBA, four bytes per pixel, row by row.
std::optional<engine::SheetImage> loadSheet(std::string* error) {
  std::ifstream in(kPack / std::string(AssetCatalog::kSheetTexture), std::ios::binary);
  // The extra parentheses round the first iterator are needed: without them the line would declare
  // a function instead of a vector. Binary mode keeps the bytes unchanged on platforms that
  // translate line ends.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const std::array<std::uint32_t, 4> key = {
      morvalen::settings::kTextureKey[0], morvalen::settings::kTextureKey[1],
      morvalen::settings::kTextureKey[2], morvalen::settings::kTextureKey[3]};
  return engine::decodeSheetContainer(bytes, key, error);
}

// Pixels lie row by row from the top, four bytes each. In a picture 256 wide, pixel (3, 2) starts
// at byte (2 * 256 + 3) * 4 = 2060. The access has no bounds check, so callers must keep x below
// width and y below height.
struct Png {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::array<std::uint8_t, 4> at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// Uses libpng's simplified interface, where the order matters: the version is set before the read
// begins, the header then fills in the size, and the format must be chosen before PNG_IMAGE_SIZE,
// which depends on it. Asking for RGBA makes libpng convert palette, grey or alpha-less files, so
// callers can rely on four bytes per pixel.
std::optional<Png> loadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Png out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return std::nullopt;
  return out;
}

// A frame is one sample for each channel, so the number of frames is samples.size() / channels,
// and the length in seconds is that divided by rate.
struct Sound {
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;  // interleaved
};

// Decodes the whole file into memory. The decoder returns one array per channel, which the inner
// loops weave together: in stereo, frame 5 lands at samples 10 and 11. Once the file is open, each
// way out must call ov_clear, which also closes it.
std::optional<Sound> loadOgg(const fs::path& file) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vf, -1);
  Sound s;
  s.channels = info->channels;
  s.rate = info->rate;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    // A negative count means an error or a gap in the data. Giving up here keeps a damaged file
    // from passing as a merely shorter sound; 0 is the regular end.
    if (n < 0) {
      ov_clear(&vf);
      return std::nullopt;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < s.channels; ++c) s.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return s;
}

// Brightness from 0 to 1 with the usual weights for red, green and blue: pure red gives 0.299,
// white gives 1. Alpha is ignored, so where transparency matters the caller must test it as well.
float luma(const std::array<std::uint8_t, 4>& c) {
  return (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]) / 255.0f;
}

// The graded colour of an input colour whose channels are multiples of 17.
std::array<std::uint8_t, 4> lookup(const Png& table, int r, int g, int b) {
  // The table is a row of 16 squares, each 16 x 16: red runs across a square, green runs down,
  // blue selects the square. The arguments are steps from 0 to 15, not channel values, so (15, 0,
  // 3) reads the pixel at x = 15 + 16 * 3 = 63, y = 0.
  return table.at(r + 16 * b, g);
}

}  // namespace

TEST(AssetPack, EveryPictureOfTheCatalogueIsInTheSheetDescription) {
  const Plist& p = plist();
  // Stops here on an empty description, since otherwise each catalogue name would be listed as
  // missing.
  ASSERT_FALSE(p.frames.empty());
  std::vector<std::string> missing;
  for (const auto& name : AssetCatalog::pictures())
    if (!p.frames.count(name)) missing.push_back(name);
  EXPECT_TRUE(missing.empty()) << "missing, first: " << (missing.empty() ? "" : missing.front());
  // The description names its texture without a folder, so only the last part of the catalogue's
  // path is compared.
  EXPECT_EQ(p.texture, fs::path(std::string(AssetCatalog::kSheetTexture)).filename().string());
}

TEST(AssetPack, AnimationsStartAtZeroAndHaveNoGaps) {
  const Plist& p = plist();
  for (const auto& anim : AssetCatalog::animations()) {
    ASSERT_GT(anim.frameCount, 0) << anim.prefix;
    EXPECT_TRUE(p.frames.count(AssetCatalog::frameName(anim.prefix, 0)))
        << anim.prefix << " has no frame 0000";
    // Every numbered frame of the prefix in the sheet must be one of 0 .. count-1, all present.
    std::set<int> seen;
    for (const auto& [name, rect] : p.frames) {
      // The 8 extra characters are four digits and ".png". Comparing the length first drops names
      // that share the prefix but go on with more words, and guarantees that the substr calls
      // below stay in range.
      if (name.size() != anim.prefix.size() + 8 || name.compare(0, anim.prefix.size(), anim.prefix) != 0)
        continue;
      const std::string digits = name.substr(anim.prefix.size(), 4);
      if (!std::regex_match(digits, std::regex("[0-9]{4}")) || name.substr(name.size() - 4) != ".png")
        continue;
      seen.insert(std::stoi(digits));
    }
    // Must stay fatal: the next lines dereference begin() and rbegin(), which an empty set does
    // not allow.
    ASSERT_FALSE(seen.empty()) << anim.prefix;
    EXPECT_EQ(*seen.begin(), 0) << anim.prefix;
    // Distinct numbers that start at 0 are gapless exactly when the largest equals their count
    // minus one. Frames 0, 1 and 3 make a count of 3 but a largest of 3 instead of 2, so they
    // fail.
    EXPECT_EQ(*seen.rbegin(), static_cast<int>(seen.size()) - 1) << anim.prefix << " has a gap";
    EXPECT_EQ(static_cast<int>(seen.size()), anim.frameCount) << anim.prefix;
  }
}

TEST(AssetPack, NamesTheGameAssemblesExist) {
  const Plist& p = plist();
  // Zombie animations are the kind's prefix followed by a pose; the chair and poster names are put together
  // too.
  for (const auto& prefix : AssetCatalog::zombiePrefixes())
    for (const auto& suffix : AssetCatalog::zombieAnimSuffixes())
      EXPECT_TRUE(p.frames.count(prefix + suffix + "0000.png")) << prefix + suffix;
  EXPECT_TRUE(p.frames.count("Object/chair/RedChairLeft.png"));
  EXPECT_TRUE(p.frames.count("Object/chair/BlueChairBack.png"));
  EXPECT_TRUE(p.frames.count("Background/WallDecoration/PosterB/4.png"));
  EXPECT_TRUE(p.frames.count("Player/Girl_Die/GIrl_Die_0000.png"));
}

TEST(AssetPack, SheetDecodesWithTheDefaultKeyAndHoldsEveryFrame) {
  std::string error;
  const auto sheet = loadSheet(&error);
  ASSERT_TRUE(sheet.has_value()) << error;
  const Plist& p = plist();
  EXPECT_EQ(sheet->width, p.width);
  EXPECT_EQ(sheet->height, p.height);
  std::vector<FrameRect> rects;
  for (const auto& [name, r] : p.frames) {
    // These checks are fatal because the pixel scan below indexes the sheet with the rectangle; a
    // bad one would read outside the buffer.
    ASSERT_GT(r.w, 0) << name << " is rotated or empty";
    ASSERT_GT(r.h, 0) << name;
    ASSERT_GE(r.x, 0) << name;
    ASSERT_GE(r.y, 0) << name;
    ASSERT_LE(r.x + r.w, sheet->width) << name;
    ASSERT_LE(r.y + r.h, sheet->height) << name;
    // A frame that is completely transparent was never drawn.
    bool visible = false;
    // Looks at the alpha byte, the fourth of each pixel, and leaves both loops at the first pixel
    // that is not fully transparent.
    for (int y = r.y; y < r.y + r.h && !visible; ++y)
      for (int x = r.x; x < r.x + r.w && !visible; ++x)
        visible = sheet->rgba[(std::size_t(y) * sheet->width + x) * 4 + 3] != 0;
    EXPECT_TRUE(visible) << name << " is empty";
    rects.push_back(r);
  }
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const auto &a = rects[i], &b = rects[j];
      // Rectangles exclude their right and bottom edges, so neighbours may touch. With a at x 0
      // and 30 wide and b at x 30, the test 30 < 0 + 30 is false and there is no overlap.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      ASSERT_FALSE(overlap) << "frames overlap in the sheet";
    }
}

TEST(AssetPack, TileSizedPicturesFitTheGrid) {
  // Floors and stairs are drawn at the tile position and must cover exactly one 30 x 30 tile.
  const Plist& p = plist();
  for (const char* name : {"Background/Floor/TiledFloor.png", "Background/Floor/GreenFloor.png",
                           "Background/Floor/BasementFloor.png", "Background/Floor/SpeckFloor.png",
                           "Background/Floor/WoodFloor.png", "Background/Stairs/StairsUp.png",
                           "Background/Stairs/StairsDown.png", "Hazard/Goo_0000.png"}) {
    // Comes before at(), which throws for an unknown name; this way the failure message tells
    // which picture is missing.
    ASSERT_TRUE(p.frames.count(name)) << name;
    EXPECT_EQ(p.frames.at(name).w, 30) << name;
    EXPECT_EQ(p.frames.at(name).h, 30) << name;
  }
  // The HUD bars are stretched by 0.25 per value unit: their pictures are 4 wide.
  for (const char* name : {"GUI/HUD/lifeBar.png", "GUI/HUD/lifeProgress.png", "GUI/HUD/powerBar.png",
                           "GUI/HUD/powerProgress.png"})
    EXPECT_EQ(p.frames.at(name).w, 4) << name;
  // The back wall is 55 high, as its shadow strip is scaled.
  EXPECT_EQ(p.frames.at("Background/Wallpaper/Wallpaper1.png").h, 55);
  EXPECT_EQ(p.frames.at("Background/pixelShadow.png").w, 1);
}

TEST(AssetPack, ColourTablesAreTheirSizeWithAnExactIdentity) {
  // A fixed count, so adding or dropping a table in the catalogue means changing this number too.
  ASSERT_EQ(AssetCatalog::colorTables().size(), 13u);
  std::map<std::string, Png> tables;
  for (const auto& t : AssetCatalog::colorTables()) {
    const auto png = loadPng(kPack / t.file);
    ASSERT_TRUE(png.has_value()) << t.file;
    EXPECT_EQ(png->width, AssetCatalog::kColorTableWidth) << t.file;
    EXPECT_EQ(png->height, AssetCatalog::kColorTableHeight) << t.file;
    tables[t.preset] = *png;
  }
  const Png& id = tables.at("default");
  for (int k = 0; k < 16; ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // The sixteen steps of 17 reach from 0 to exactly 255. For k = 2, x = 3, y = 5 the pixel
        // at (35, 5) must be red 51, green 85, blue 34. Exact equality is asked for, so any lossy
        // conversion of the table fails.
        const auto c = id.at(k * 16 + x, y);
        ASSERT_EQ(c[0], 17 * x);
        ASSERT_EQ(c[1], 17 * y);
        ASSERT_EQ(c[2], 17 * k);
        ASSERT_EQ(c[3], 255);
      }
  EXPECT_EQ(lookup(tables.at("black"), 15, 15, 15)[0], 0);
  EXPECT_EQ(lookup(tables.at("white"), 0, 0, 0)[1], 255);
  // The input here is red 255, green 0, blue 51; inverted, its red must be 0 and its green 255.
  EXPECT_EQ(lookup(tables.at("invert"), 15, 0, 3)[0], 0);
  EXPECT_EQ(lookup(tables.at("invert"), 15, 0, 3)[1], 255);
  // The hit flash and the lockdown are red.
  for (const char* red : {"hit", "r_hazard_active"}) {
    // Step 12 is a light grey of 204 in each channel, so any lead of red over green and blue in
    // the result comes from the table itself.
    const auto c = lookup(tables.at(red), 12, 12, 12);
    EXPECT_GT(c[0], c[1] + 40) << red;
    EXPECT_GT(c[0], c[2] + 40) << red;
  }
}

TEST(AssetPack, FloorPalettesDifferAndStayReadable) {
  const std::vector<std::string> floors = {"f1_0", "f1_a", "f1_b", "f1_c", "f2_a", "f2_b", "f2_c"};
  std::map<std::string, Png> tables;
  for (const auto& t : AssetCatalog::colorTables()) tables[t.preset] = *loadPng(kPack / t.file);
  for (std::size_t i = 0; i < floors.size(); ++i) {
    // Presets are looked up by name, and at() throws if the catalogue no longer has one of the
    // floors.
    const Png& t = tables.at(floors[i]);
    // Readable: black stays dark, white stays light, a mid grey in between, greys keep their order.
    const float dark = luma(lookup(t, 0, 0, 0)), mid = luma(lookup(t, 8, 8, 8)),
                light = luma(lookup(t, 15, 15, 15));
    // Limits on the 0 to 1 scale of luma. They leave room for a tint while keeping the ends apart;
    // the plain identity would give 0, 0.53 and 1 for the three greys.
    EXPECT_LT(dark, 0.15f) << floors[i];
    EXPECT_GT(light, 0.75f) << floors[i];
    EXPECT_LT(dark, mid) << floors[i];
    EXPECT_LT(mid, light) << floors[i];
    // Distinct: each floor palette differs from the identity and from every other floor palette.
    for (std::size_t j = i + 1; j < floors.size(); ++j) {
      const Png& u = tables.at(floors[j]);
      double diff = 0;
      // The sum is divided by the number of bytes, alpha included. Where alpha is the same in both
      // tables it adds nothing, so a mean above 3 then needs an average difference above 4 in the
      // three colour channels.
      for (std::size_t b = 0; b < t.rgba.size(); ++b) diff += std::abs(int(t.rgba[b]) - int(u.rgba[b]));
      EXPECT_GT(diff / t.rgba.size(), 3.0) << floors[i] << " vs " << floors[j];
    }
    double fromId = 0;
    const Png& id = tables.at("default");
    for (std::size_t b = 0; b < t.rgba.size(); ++b) fromId += std::abs(int(t.rgba[b]) - int(id.rgba[b]));
    EXPECT_GT(fromId / t.rgba.size(), 3.0) << floors[i];
  }
}

TEST(AssetPack, TheFontIsATrueTypeFileWithItsLicenceBesideIt) {
  std::ifstream font(kPack / std::string(AssetCatalog::kFont), std::ios::binary);
  ASSERT_TRUE(font) << AssetCatalog::kFont;
  std::array<unsigned char, 4> magic{};
  font.read(reinterpret_cast<char*>(magic.data()), magic.size());
  // A font with PostScript outlines starts with "OTTO" instead and would fail here, although it
  // may be a valid OpenType file.
  EXPECT_EQ(magic, (std::array<unsigned char, 4>{0x00, 0x01, 0x00, 0x00}));  // sfnt, TrueType outlines
  font.seekg(0, std::ios::end);
  // After the seek to the end the read position equals the file size in bytes, so a stub with just
  // a correct header does not pass.
  EXPECT_GT(font.tellg(), 100000);
  std::ifstream licence(kPack / std::string(AssetCatalog::kFontLicence));
  ASSERT_TRUE(licence) << AssetCatalog::kFontLicence;
  const std::string text((std::istreambuf_iterator<char>(licence)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Open Font License"), std::string::npos);
}

TEST(AssetPack, ParticleTexturesExist) {
  for (const auto& name : AssetCatalog::particleTextures()) {
    const auto png = loadPng(kPack / name);
    ASSERT_TRUE(png.has_value()) << name;
    EXPECT_GT(png->width, 0);
    // The middle pixel must be fully opaque, which tells a drawn particle from a blank or faint
    // picture.
    EXPECT_EQ(png->at(png->width / 2, png->height / 2)[3], 255) << name;
  }
}

TEST(AssetPack, EverySoundIsAPlayableOggVorbis) {
  for (const auto& name : AssetCatalog::soundEffects()) {
    const auto s = loadOgg(kPack / AssetCatalog::soundFile(name));
    ASSERT_TRUE(s.has_value()) << name;
    // The samples of all channels are counted together, so the channels are divided out first:
    // 88200 samples in stereo at 44100 Hz last one second.
    const double seconds = double(s->samples.size()) / s->channels / s->rate;
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 3.0) << name << " is too long for an effect";
    float peak = 0;
    for (float v : s->samples) peak = std::max(peak, std::fabs(v));
    // Decoded samples normally lie between -1 and 1, so the loudest must exceed a fifth of full
    // scale.
    EXPECT_GT(peak, 0.2f) << name << " is (nearly) silent";
  }
}

TEST(AssetPack, MusicLoopsWithoutASeam) {
  for (const auto& name : AssetCatalog::musicTracks()) {
    const auto s = loadOgg(kPack / AssetCatalog::soundFile(name));
    ASSERT_TRUE(s.has_value()) << name;
    // Fatal, as the frame count and the indices below assume two interleaved channels.
    ASSERT_EQ(s->channels, 2) << name;
    const std::size_t frames = s->samples.size() / 2;
    EXPECT_GT(double(frames) / s->rate, 8.0) << name;
    // The jump from the last frame to the first must look like any other step of the waveform.
    double step = 0;
    // Mean change from one frame to the next, measured on the left channel, which sits at the even
    // indices.
    for (std::size_t i = 1; i < frames; ++i) step += std::fabs(s->samples[i * 2] - s->samples[(i - 1) * 2]);
    step /= double(frames - 1);
    const double seam = std::fabs(s->samples[0] - s->samples[(frames - 1) * 2]);
    // The jump may be eight times the average step, since steps vary widely within a waveform. The
    // fixed 0.01 keeps very quiet tracks from failing on tiny differences. With a mean step of
    // 0.005 the limit is 0.05.
    EXPECT_LT(seam, step * 8 + 0.01) << name << " clicks where it loops";
  }
}

namespace {

// How each letter of the pack's lettering should look, cell by cell: the logo's
// big 5 x 7 face and the small 3 x 5 one.
const std::map<char, std::vector<std::string>> kBigLetters = {
    // The M's arms join its stems at the top, its middle hangs between them: an
    // M whose arms only thicken the stems reads as an N.
    {'M', {"##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};
// All glyphs of one map must have the same number of rows and columns, because the search below
// takes the size from the first entry. A letter used in a word but absent here makes at() throw.
const std::map<char, std::vector<std::string>> kSmallLetters = {
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
};

// One word to find in one picture of the sheet. The glyph map is borrowed by pointer and must
// outlive the entry, which the constants above do.
struct Lettering {
  const char* frame;
  std::string word;
  const std::map<char, std::vector<std::string>>* letters;
  int scale;    // picture pixels per letter cell
  // Counted from left edge to left edge: glyphs 5 cells wide with an advance of 6 leave one empty
  // column between letters.
  int advance;  // letter cells from one letter to the next
  // What may show in a cell a letter leaves empty: what lies behind the
  // letters and their outline, never their face or their drop.
  bool (*behind)(const std::array<std::uint8_t, 4>&);
};

// Bright and nearly opaque. Face and ink leave a band of brightness between 0.2 and 0.7 that
// counts as neither, and that is where a drop shadow is caught.
bool face(const std::array<std::uint8_t, 4>& c) { return c[3] > 200 && luma(c) >= 0.7f; }
bool clearOrInk(const std::array<std::uint8_t, 4>& c) { return c[3] < 40 || luma(c) < 0.2f; }
// Adds a pixel whose red is more than twice its green: (180, 40, 40) passes as 180 > 80, while a
// white face does not, as 255 > 510 is false.
bool redBandOrInk(const std::array<std::uint8_t, 4>& c) { return clearOrInk(c) || c[0] > 2 * c[1]; }

}  // namespace

// Each cell of each letter is sampled at its centre: a cell the letter fills
// shows the face, an empty one shows what lies behind. A wrong glyph fails, and
// so does a drop shadow deep enough to fill a neighbouring cell (the eye takes
// it for part of the letter: an M then reads as an N).
TEST(AssetPack, EveryLetteringSpellsItsWordCellByCell) {
  std::string error;
  const auto sheet = loadSheet(&error);
  ASSERT_TRUE(sheet.has_value()) << error;
  const Lettering letterings[] = {
      {"GUI/logo_z.png", "MORVALEN", &kBigLetters, 4, 6, clearOrInk},
      {"GUI/vexlomark.png", "MORVALEN", &kBigLetters, 2, 6, clearOrInk},
      {"GUI/logo_r.png", "NIGHT SCHOOL", &kSmallLetters, 2, 4, redBandOrInk},
  };
  for (const Lettering& l : letterings) {
    SCOPED_TRACE(l.frame);
    ASSERT_TRUE(plist().frames.count(l.frame));
    const FrameRect r = plist().frames.at(l.frame);
    // Reads a pixel relative to the frame. Outside the frame it returns transparent, so
    // neighbouring pictures in the sheet cannot leak into the comparison.
    auto at = [&](int x, int y) -> std::array<std::uint8_t, 4> {
      if (x < 0 || y < 0 || x >= r.w || y >= r.h) return {0, 0, 0, 0};
      const std::size_t i = (std::size_t(r.y + y) * sheet->width + r.x + x) * 4;
      return {sheet->rgba[i], sheet->rgba[i + 1], sheet->rgba[i + 2], sheet->rgba[i + 3]};
    };
    // The cells of the word: (letter index, column, row, filled).
    struct Cell {
      std::size_t letter;
      int col, row;
      bool filled;
    };
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < l.word.size(); ++i) {
      // A space has no cells, but it keeps its index, so the letters after it still stand one
      // advance further right.
      if (l.word[i] == ' ') continue;
      const auto& rows = l.letters->at(l.word[i]);
      for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col)
          cells.push_back({i, col, row, rows[row][col] == '#'});
    }
    // Middle pixel of a cell. With scale 4 and advance 6, column 0, row 3 of letter 1 is sampled
    // at ox + 24 + 2 and oy + 12 + 2.
    auto centre = [&](int ox, int oy, const Cell& c) {
      return at(ox + (static_cast<int>(c.letter) * l.advance + c.col) * l.scale + l.scale / 2,
                oy + c.row * l.scale + l.scale / 2);
    };
    // Where the word stands: the placement whose face pixels, over the whole
    // of every cell, agree best with the letters.
    const int cols = static_cast<int>(l.letters->begin()->second[0].size());
    const int rows = static_cast<int>(l.letters->begin()->second.size());
    // The last letter adds its columns but no gap: "MORVALEN" at scale 4 is (7 * 6 + 5) * 4 = 188
    // pixels wide.
    const int wordWidth = ((static_cast<int>(l.word.size()) - 1) * l.advance + cols) * l.scale;
    int bestX = 0, bestY = 0;
    std::size_t best = 0;
    for (int oy = 0; oy + rows * l.scale <= r.h; ++oy)
      for (int ox = 0; ox + wordWidth <= r.w; ++ox) {
        // Filled cells score for face pixels and empty cells for the lack of them, so a bright
        // area covering everything gains nothing on the empty ones. For the large logo a perfect
        // match is 8 letters * 35 cells * 16 pixels = 4480.
        std::size_t agree = 0;
        for (const Cell& c : cells)
          for (int dy = 0; dy < l.scale; ++dy)
            for (int dx = 0; dx < l.scale; ++dx)
              agree += face(at(ox + (static_cast<int>(c.letter) * l.advance + c.col) * l.scale + dx,
                               oy + c.row * l.scale + dy)) == c.filled;
        // Strictly greater, so of equal placements the topmost, then leftmost, is kept. In a
        // picture too small for the word the loops never run and the position stays at 0, 0.
        if (agree > best) best = agree, bestX = ox, bestY = oy;
      }
    for (std::size_t i = 0; i < l.word.size(); ++i) {
      if (l.word[i] == ' ') continue;
      std::string seen, wrong;
      for (const Cell& c : cells) {
        if (c.letter != i) continue;
        const auto pixel = centre(bestX, bestY, c);
        const bool ok = c.filled ? face(pixel) : l.behind(pixel);
        // Draws what was found, for the failure message: '#' for face, '.' for background, '+' for
        // anything else.
        seen += face(pixel) ? '#' : l.behind(pixel) ? '.' : '+';
        // The cells of a letter were stored row by row, so a break after the last column restores
        // the glyph's shape.
        if (c.col + 1 == cols) seen += '\n';
        if (!ok) wrong += " (" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
      }
      EXPECT_TRUE(wrong.empty()) << "letter " << i << " '" << l.word[i] << "' differs at" << wrong
                                 << " ('+': its drop fills the cell):\n"
                                 << seen;
    }
  }
}
