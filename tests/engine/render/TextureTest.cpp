// Pictures from files: PNG, the enciphered sheet container with its key in
// four parts, the cache, and the plist frame description with a rotated frame.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/base/SheetContainer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "morvalen/BuildSettings.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// The four words differ from one another, so a part stored under another part's index would make a
// different key and the sheets encoded with this one would no longer load.
constexpr std::array<std::uint32_t, 4> kKey{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};

// A 3 x 2 picture with six different colours, read row by row from the top.
const SDL_Color kPicture[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                  {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};

// An 8 x 8 sheet holding kPicture twice: upright at (0, 0) and turned
// clockwise (2 x 3 texels) at (4, 2).
SheetImage makeSheet() {
  SheetImage image;
  image.width = 8;
  image.height = 8;
  // Texels start as transparent black, four bytes apiece. The upright copy covers columns 0 to 2
  // of rows 0 and 1, the turned one columns 4 and 5 of rows 2 to 4, so they never overlap.
  image.rgba.assign(8 * 8 * 4, 0);
  auto put = [&](int x, int y, SDL_Color c) {
    std::uint8_t* p = image.rgba.data() + (y * 8 + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  };
  for (int v = 0; v < 2; ++v) {
    for (int u = 0; u < 3; ++u) {
      // The two copies share one source. Red at (0, 0) is also written to (5, 2), and yellow at
      // (0, 1) to (4, 2), so the left column of the turned copy holds the picture's lower row.
      put(u, v, kPicture[v][u]);
      // Turned clockwise: picture point (u, v) lands at (H - 1 - v, u).
      put(4 + (2 - 1 - v), 2 + u, kPicture[v][u]);
    }
  }
  return image;
}

// The frame of turned.png is given as 3 x 2, its size before turning, though it covers 2 x 3
// texels in the sheet. trimmed.png points at the same texels as upright.png and differs only in
// offset and source size, so its expected colours are known too.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>upright.png</key><dict>
      <key>frame</key><string>{{0,0},{3,2}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{3,2}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{4,2},{3,2}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{3,2}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{0,0},{3,2}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{7,6}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>)";

// The texture and frame caches are shared by the whole process, so each test starts by emptying
// them and forgetting the key. Otherwise a texture or key left by an earlier test could make a
// load succeed that should fail.
class TextureTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The process id keeps test programs running side by side out of each other's files. Tests
    // within one process reuse the same path in turn, which works because TearDown removes the
    // directory.
    dir_ = fs::temp_directory_path() / ("morvalen-render-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    TextureCache::shared().clear();
    TextureCache::shared().clearKey();
    SpriteFrameCache::shared().clear();
    // The sink captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed; a later log line would otherwise call into a dead object. The level is dropped
    // and entries are kept as "tag: message".
    setLogSink([this](LogLevel, std::string_view tag, std::string_view message) {
      logged_.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  void TearDown() override {
    setLogSink({});
    TextureCache::shared().clear();
    SpriteFrameCache::shared().clear();
    fs::remove_all(dir_);
    RenderFixture::TearDown();
  }
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = dir_ / name;
    // The stream is a temporary that is closed at the end of this statement, so the bytes are on
    // file before the caller loads the returned path. Binary mode keeps newline bytes as they are.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  // The index picks both the slot and the word, so handing the parts over as 1, 0, 3, 2 gives the
  // same key as 0 to 3 would.
  void giveKey(const std::array<std::uint32_t, 4>& key) {
    for (int part : {1, 0, 3, 2})
      TextureCache::shared().setKeyPart(part, key[static_cast<std::size_t>(part)]);
  }

  fs::path dir_;
  std::vector<std::string> logged_;
};

TEST_F(TextureTest, ContainerLoadsWithTheKeyGivenInAnyOrderAndIsCached) {
  const std::string path = write("sheet.pvr.ccz", encodeSheetContainer(makeSheet(), kKey));
  giveKey(kKey);
  auto texture = TextureCache::shared().load(path);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->height(), 8);
  EXPECT_EQ(texture->pixels()[0], 255);                   // red at the top-left
  // This compares the pointers, not the pixels: a second decode of the same file would give an
  // equal picture but fail here.
  EXPECT_EQ(TextureCache::shared().load(path), texture);  // the second load reuses it
}

TEST_F(TextureTest, BadContainersGiveNullAndOneLogLine) {
  auto bytes = encodeSheetContainer(makeSheet(), kKey);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint32_t, 4> key;
    bool giveKey;
  };
  // Half the bytes are kept from the front, so the beginning of the container is intact and only
  // its tail is missing.
  std::vector<std::uint8_t> truncated(bytes.begin(),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  const Case cases[] = {
      {"wrong key", bytes, {1, 2, 3, 4}, true},
      {"truncated", truncated, kKey, true},
      {"foreign bytes", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, kKey, true},
      {"key never given", bytes, kKey, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The key outlives a load. Without this, the right key given for "foreign bytes" would still
    // be set when "key never given" runs, and that container would load.
    TextureCache::shared().clearKey();
    if (c.giveKey) giveKey(c.key);
    logged_.clear();
    // Each case gets a file name of its own, so no result for an earlier path can stand in for
    // this one.
    const std::string path = write(std::string(c.name) + ".ccz", c.bytes);
    EXPECT_EQ(TextureCache::shared().load(path), nullptr);
    // This has to be an ASSERT, since the next line reads the first entry and must not run on an
    // empty list.
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_NE(logged_[0].find(path), std::string::npos) << logged_[0];
  }
  logged_.clear();
  EXPECT_EQ(TextureCache::shared().load((dir_ / "missing.png").string()), nullptr);
  EXPECT_EQ(logged_.size(), 1u);
}

TEST_F(TextureTest, PngLoadsTopRowFirst) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<Uint8*>(s->pixels);
  // The last texel is half-transparent white. It must come back as 255, 255, 255, 128, so colour
  // is not multiplied by alpha on the way in.
  const Uint8 rows[2][8] = {{255, 0, 0, 255, 0, 255, 0, 255}, {0, 0, 255, 255, 255, 255, 255, 128}};
  // Rows are copied one by one because the surface's pitch may be larger than the 8 bytes of a
  // row.
  for (int y = 0; y < 2; ++y) std::memcpy(p + y * s->pitch, rows[y], 8);
  const std::string path = (dir_ / "small.png").string();
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  auto texture = TextureCache::shared().load(path);
  ASSERT_NE(texture, nullptr);
  const std::vector<std::uint8_t> want{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  EXPECT_EQ(texture->pixels(), want);
}

TEST_F(TextureTest, FramesFromPlistDrawUprightAndRotatedAlike) {
  const std::string path = write("sheet.pvr.ccz", encodeSheetContainer(makeSheet(), kKey));
  giveKey(kKey);
  auto texture = TextureCache::shared().load(path);
  ASSERT_NE(texture, nullptr);
  // Each texel is drawn as a 10 x 10 block. Nearest keeps the blocks in one flat colour, where
  // smoothing would mix in neighbouring colours.
  texture->setFilter(TextureFilter::Nearest);
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml(kPlist, texture), 3);
  EXPECT_EQ(SpriteFrameCache::shared().find("no such frame.png"), nullptr);
  EXPECT_EQ(Sprite::createWithFrameName("no such frame.png"), nullptr);

  // The clip forces the triangle path; the stencil covers everything.
  auto everything = DrawNode::create();
  everything->drawSolidRect({0, 0}, {64, 64}, {1, 1, 1, 1});
  for (const char* name : {"upright.png", "turned.png"}) {
    for (bool clipped : {false, true}) {
      SCOPED_TRACE(std::string(name) + (clipped ? " through triangles" : " through the blitter"));
      auto sprite = Sprite::createWithFrameName(name);
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->contentSize(), (Size{3, 2}));
      sprite->setScale(10);
      // A null stencil leaves the child unclipped, so both rounds build the same tree and differ
      // only in the path the sprite takes.
      auto clip = ClippingNode::create(clipped ? everything : nullptr);
      clip->addChild(sprite);
      // The counter is reset just before painting so that the blits checked next belong to this
      // drawing alone.
      renderer_->resetStats();
      paint(*clip);
      EXPECT_EQ(renderer_->stats().blits, clipped ? 0 : 1);
      // For u = 2, v = 0 the sample is (25, 15), the middle of the upper right block, and it must
      // be blue for both frames.
      for (int v = 0; v < 2; ++v) {
        for (int u = 0; u < 3; ++u) {
          // Picture row v counts from the top; design y from the bottom.
          EXPECT_TRUE(near(at(u * 10 + 5, (1 - v) * 10 + 5), kPicture[v][u])) << "u " << u << " v " << v;
        }
      }
    }
  }
}

TEST_F(TextureTest, TrimmedFrameKeepsItsPlaceInTheUntrimmedSize) {
  auto texture = Texture::fromPixels(8, 8, makeSheet().rgba, "sheet");
  texture->setFilter(TextureFilter::Nearest);
  ASSERT_EQ(SpriteFrameCache::shared().addFramesFromXml(kPlist, texture), 3);
  auto sprite = Sprite::createWithFrameName("trimmed.png");
  ASSERT_NE(sprite, nullptr);
  // The sprite reports the untrimmed source size, not the 3 x 2 that is stored in the sheet.
  EXPECT_EQ(sprite->contentSize(), (Size{7, 6}));
  sprite->setScale(4);
  paint(*sprite);
  // Trimmed 3 x 2 centred in 7 x 6 is at (2, 2); the offset moves it to (3, 1).
  EXPECT_TRUE(near(at(3 * 4 + 1, 2 * 4 + 1), kPicture[0][0]));
  // At scale 4 the picture begins at x = 12, so (9, 9) is bare background while (13, 9) above is
  // its upper left texel. With the offset ignored the picture would begin at x = 8 and cover this
  // point.
  EXPECT_TRUE(near(at(2 * 4 + 1, 2 * 4 + 1), kBlack));
}

TEST_F(TextureTest, MalformedPlistIsRefused) {
  auto texture = solidTexture(8, 8, kWhite);
  // A result of -1 means the whole description was refused: here for unclosed tags, then for
  // having no frames, then for a file that does not exist. Otherwise the result is the number of
  // frames registered.
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml("<plist><dict><key>frames</key>", texture), -1);
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml("<plist><dict></dict></plist>", texture), -1);
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromFile((dir_ / "none.plist").string(), texture), -1);
  // A frame reaching outside its texture is skipped, the rest registered.
  const std::string outside = R"(<plist><dict><key>frames</key><dict>
    <key>big.png</key><dict><key>frame</key><string>{{4,4},{8,8}}</string><key>rotated</key><false/></dict>
    <key>ok.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>rotated</key><false/></dict>
    </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
  // big.png starts at 4 and is 8 wide, so it would reach 12 in a texture of 8. That costs only
  // this frame, not the file.
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml(outside, texture), 1);
  EXPECT_NE(SpriteFrameCache::shared().find("ok.png"), nullptr);
  EXPECT_EQ(SpriteFrameCache::shared().find("big.png"), nullptr);
}

// A picture file is short while its header may claim anything: the header is
// checked before a byte is decoded, and only PNG is taken.
TEST_F(TextureTest, PicturesAreDecodedAsPngOnlyAndWithinASaneSize) {
  // A whole PNG signature and header chunk claiming 30000 x 30000, then junk.
  std::vector<std::uint8_t> huge{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Width and then height are written with the highest byte first, as PNG stores them: 30000
  // becomes 00 00 75 30.
  for (std::uint32_t side : {30000u, 30000u})
    for (int shift : {24, 16, 8, 0}) huge.push_back(static_cast<std::uint8_t>(side >> shift));
  // With the two sides these five bytes make up the 13 that the chunk's length field announces.
  huge.insert(huge.end(), {8, 6, 0, 0, 0});
  huge.resize(90, 0);
  std::string error;
  EXPECT_FALSE(TextureCache::shared().decode(huge, "huge.png", &error));
  // Finding the claimed size in the message shows that the refusal came from the header and not
  // from the junk after it.
  EXPECT_NE(error.find("30000 x 30000"), std::string::npos) << error;

  // A picture in another format SDL_image knows is refused, not decoded.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  const std::string bmp = (dir_ / "picture.bmp").string();
  ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
  SDL_FreeSurface(s);
  // Loading the file directly first proves that it is a sound picture, so the null below can only
  // be about its format.
  SDL_Surface* viaSdlImage = IMG_Load(bmp.c_str());
  ASSERT_NE(viaSdlImage, nullptr) << "SDL_image itself takes BMP";
  SDL_FreeSurface(viaSdlImage);
  EXPECT_EQ(TextureCache::shared().load(bmp), nullptr);
  // The list has not been cleared since the test began, so this also shows that decode above
  // reported through its error string and logged nothing.
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("not a PNG"), std::string::npos) << logged_[0];
}

// NaN passes every bounds check (each comparison with it is false), and an
// infinity passes "greater than zero": both are refused with where they are.
TEST_F(TextureTest, NonFiniteNumbersInAFrameDescriptionAreRefusedWithLineAndKey) {
  auto texture = solidTexture(8, 8, kWhite);
  struct Case {
    const char* key;
    const char* value;
  };
  // 1e39 looks like an ordinary number, but it is beyond the largest float, about 3.4e38, and
  // turns into infinity when stored as one.
  const Case cases[] = {{"frame", "{{+nan,0},{2,2}}"},
                        {"frame", "{{0,0},{+inf,2}}"},
                        {"offset", "{-nan,0}"},
                        {"sourceSize", "{1e39,2}"},
                        {"frame", "{{0,0},{2,-inf}}"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string xml =
        std::string(R"(<plist><dict><key>frames</key><dict>
    <key>ok.png</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>
    <key>bad.png</key><dict>)") +
        (std::string(c.key) == "frame" ? "" : "<key>frame</key><string>{{0,0},{2,2}}</string>") + "\n<key>" +
        c.key + "</key><string>" + c.value + R"(</string></dict>
    </dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
    SpriteFrameCache::shared().clear();
    EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml(xml, texture, "sheet.plist"), -1);
    const std::string& why = SpriteFrameCache::shared().lastError();
    EXPECT_NE(why.find("sheet.plist"), std::string::npos) << why;
    EXPECT_NE(why.find("line 4"), std::string::npos) << why;
    EXPECT_NE(why.find(std::string("'") + c.key + "'"), std::string::npos) << why;
    // ok.png is valid and comes before the bad frame, so a size of 0 shows that frames are not
    // registered one by one while reading.
    EXPECT_EQ(SpriteFrameCache::shared().size(), 0u) << "nothing of a refused file is registered";
  }
  // The plain-number form (format 0) and the format number itself.
  const char* plain = R"(<plist><dict><key>frames</key><dict>
    <key>a.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>
    <key>width</key><real>nan</real><key>height</key><real>2</real></dict>
    </dict></dict></plist>)";
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml(plain, texture, "plain.plist"), -1);
  EXPECT_NE(SpriteFrameCache::shared().lastError().find("'width'"), std::string::npos);
  const char* format = R"(<plist><dict><key>frames</key><dict></dict>
    <key>metadata</key><dict><key>format</key><integer>nan</integer></dict></dict></plist>)";
  // There are no frames here, so only the format number can cause the refusal.
  EXPECT_EQ(SpriteFrameCache::shared().addFramesFromXml(format, texture, "format.plist"), -1);
}

TEST_F(TextureTest, GeneratedSheetLoadsWithTheBuildKeyAndItsFramesDraw) {
  const fs::path pack = fs::path(MORVALEN_BUILD_DIR) / "assets" / "sprites";
  if (!fs::exists(pack / "sprites.pvr.ccz")) GTEST_SKIP() << "no asset pack in " << pack;
  open(240, 350);
  // The order the game hands the parts over in.
  for (int part : {1, 0, 3, 2})
    TextureCache::shared().setKeyPart(part, morvalen::settings::kTextureKey[part]);
  auto sheet = TextureCache::shared().load((pack / "sprites.pvr.ccz").string());
  ASSERT_NE(sheet, nullptr);
  sheet->setFilter(TextureFilter::Nearest);
  // A cache of its own, so that names() lists just the frames of this pack.
  SpriteFrameCache frames;
  ASSERT_GT(frames.addFramesFromFile((pack / "sprites.plist").string(), sheet), 10);
  // Some frame with an opaque pixel at its bottom-left corner shows that pixel there.
  for (const auto& name : frames.names()) {
    auto frame = frames.find(name);
    // The corner texel is worked out for an upright picture; in a rotated frame that corner lies
    // elsewhere in the sheet.
    if (frame->rotated || frame->rect.size.width < 2 || frame->rect.size.height < 2) continue;
    const int tx = static_cast<int>(frame->rect.origin.x);
    const int ty = static_cast<int>(frame->rect.maxY()) - 1;  // bottom row of the picture
    const std::uint8_t* texel = &sheet->pixels()[(static_cast<std::size_t>(ty) * sheet->width() + tx) * 4];
    // Only a fully opaque texel reaches the screen unchanged; any other would be blended with the
    // background.
    if (texel[3] != 255) continue;
    auto sprite = Sprite::createWithFrame(frame);
    const Rect trimmed = frame->trimmedRectInOriginal();
    // Subtracting the trimmed corner puts the visible picture, not its transparent margin, at
    // (100, 100). With a corner of (3, 1) the sprite goes to (97, 99).
    sprite->setPosition(100 - trimmed.minX(), 100 - trimmed.minY());
    paint(*sprite);
    EXPECT_TRUE(near(at(100, 100), {texel[0], texel[1], texel[2], 255}, 1)) << name;
    // One matching frame is enough, so falling out of the loop means that no frame could be
    // checked.
    return;
  }
  FAIL() << "no frame with an opaque corner";
}

TEST(SpriteFrameSequence, ListsNumberedFramesAndFollowsChangesToTheCache) {
  // An animation's frames are memoised by prefix: frames added or removed
  // later must show in the next lookup, not the memo of the first.
  SpriteFrameCache frames;
  // These frames carry a name and no texture, which is enough because the lookups under test go by
  // name.
  auto frame = [](const std::string& name) {
    auto f = std::make_shared<SpriteFrame>();
    f->name = name;
    return f;
  };
  // Number 2 is left out to make a gap, and Walk_Side_ also begins with "Walk_", so it must not
  // slip into the shorter prefix's list.
  for (const char* name : {"Walk_0000.png", "Walk_0001.png", "Walk_0003.png", "Walk_Side_0000.png"})
    frames.add(name, frame(name));
  auto names = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (const SpriteFramePtr& f : frames.sequence(prefix)) out.push_back(f->name);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names("Walk_"), (Names{"Walk_0000.png", "Walk_0001.png"}));  // up to the first gap
  EXPECT_EQ(names("Walk_Side_"), (Names{"Walk_Side_0000.png"}));
  // The empty answer is looked up on purpose: Run_0000.png, added further down, must replace it as
  // well.
  EXPECT_TRUE(names("Run_").empty());
  frames.add("Walk_0002.png", frame("Walk_0002.png"));
  // Filling the gap brings in 0003 too, which was in the cache from the start but could not be
  // reached.
  EXPECT_EQ(names("Walk_"), (Names{"Walk_0000.png", "Walk_0001.png", "Walk_0002.png", "Walk_0003.png"}));
  frames.add("Run_0000.png", frame("Run_0000.png"));
  EXPECT_EQ(names("Run_"), (Names{"Run_0000.png"}));
  frames.remove("Walk_0001.png");
  // 0002 and 0003 are still cached, but the gap at 0001 now ends the list after the first frame.
  EXPECT_EQ(names("Walk_"), (Names{"Walk_0000.png"}));
  // A frame replaced under the same name is the new one.
  auto replaced = frame("Walk_0000.png");
  frames.add("Walk_0000.png", replaced);
  ASSERT_EQ(frames.sequence("Walk_").size(), 1u);
  // Old and new frame have the same name, so only comparing the pointers can tell them apart.
  EXPECT_EQ(frames.sequence("Walk_").front(), replaced);
  frames.clear();
  EXPECT_TRUE(names("Walk_").empty());
}

}  // namespace
}  // namespace engine::test
