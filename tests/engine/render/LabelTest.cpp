// Labels: a system font by family, outline, wrapping and alignment.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Label.h"

namespace engine::test {
namespace {

class LabelTest : public RenderFixture {
 protected:
  void SetUp() override { open(160, 64); }
  // Counts pixels of a colour in the output.
  int count(SDL_Color c, int tolerance = 20) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (near(at(x, y), c, tolerance)) ++n;
    return n;
  }
};

TEST_F(LabelTest, ArialBlackResolvesToAnInstalledFont) {
  const std::string file = FontLibrary::shared().resolve("Arial Black");
  EXPECT_FALSE(file.empty());
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  // A heavy face, not the regular one.
  const bool heavy = file.find("Bold") != std::string::npos || file.find("Black") != std::string::npos ||
                     file.find("Heavy") != std::string::npos;
  EXPECT_TRUE(heavy) << file;
  EXPECT_NE(FontLibrary::shared().resolve("DejaVu Sans"), file);
  EXPECT_NE(FontLibrary::shared().font("Arial Black", 12, 0), nullptr);
}

// The start refuses to go on without its font: a file that is not a font
// is named with what is wrong, and the installed font passes.
TEST_F(LabelTest, CheckNamesAFontFileThatCannotBeOpened) {
  const std::filesystem::path junk =
      std::filesystem::temp_directory_path() / ("morvalen-junk-" + std::to_string(::getpid()) + ".ttf");
  std::ofstream(junk) << "not a font at all";
  std::string error;
  EXPECT_FALSE(FontLibrary::shared().check(junk.string(), &error));
  EXPECT_NE(error.find(junk.string()), std::string::npos) << error;
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
  std::filesystem::remove(junk);
  // A FIFO in a font's place is refused without opening it (which would block).
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("morvalen-fifo-" + std::to_string(::getpid()) + ".ttf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(FontLibrary::shared().check(fifo.string(), &error));
  EXPECT_NE(error.find("not a regular font file"), std::string::npos) << error;
  std::filesystem::remove(fifo);
  EXPECT_TRUE(FontLibrary::shared().check("Arial Black", &error)) << error;
}

TEST_F(LabelTest, APackFontStandsForEveryFamilyAndTheSystemsFontsForAMissingOrBrokenOne) {
  const std::string system = FontLibrary::shared().resolve("Arial Black");
  // Any readable font file will do as the pack's: the system's regular face.
  const std::string pack = FontLibrary::shared().resolve("DejaVu Sans");
  ASSERT_NE(pack, system);
  FontLibrary::shared().setPackFont(pack);
  EXPECT_EQ(FontLibrary::shared().resolve("Arial Black"), pack);
  EXPECT_EQ(FontLibrary::shared().resolve("sans-serif bold"), pack);
  EXPECT_NE(FontLibrary::shared().font("Arial Black", 12, 2), nullptr);

  FontLibrary::shared().setPackFont("/nonexistent/fonts/Missing.ttf");
  EXPECT_EQ(FontLibrary::shared().resolve("Arial Black"), system);

  const std::filesystem::path broken = std::filesystem::temp_directory_path() / "morvalen-broken-font.ttf";
  {
    std::ofstream out(broken);
    out << "not a font";
  }
  FontLibrary::shared().setPackFont(broken.string());
  EXPECT_NE(FontLibrary::shared().font("Arial Black", 13, 0), nullptr);
  EXPECT_EQ(FontLibrary::shared().resolve("Arial Black"), system);
  std::filesystem::remove(broken);
  FontLibrary::shared().setPackFont("");
}

TEST_F(LabelTest, OutlineSurroundsTheGlyphsInItsOwnColour) {
  auto plain = Label::create("HI", "Arial Black", 24);
  auto outlined = Label::create("HI", "Arial Black", 24);
  outlined->enableOutline({255, 0, 0, 255}, 2);
  ASSERT_GT(plain->contentSize().width, 0);
  EXPECT_EQ(outlined->contentSize().width, plain->contentSize().width + 4);
  EXPECT_EQ(outlined->contentSize().height, plain->contentSize().height + 4);

  outlined->setColor({255, 255, 255});
  outlined->setPosition(10, 10);
  paint(*outlined);
  EXPECT_GT(count(kWhite), 40);
  EXPECT_GT(count(kRed), 40);
  // Along a row through the glyphs, the first lit pixel is the outline.
  const int midY = 10 + static_cast<int>(outlined->contentSize().height / 2);
  int x = 0;
  while (x < width_ && near(at(x, midY), kBlack, 30)) ++x;
  ASSERT_LT(x, width_);
  EXPECT_GT(at(x, midY).r, 100);
  EXPECT_LT(at(x, midY).g, 100);

  // Colour and opacity tint the glyphs only.
  outlined->setColor({0, 255, 0});
  paint(*outlined);
  EXPECT_GT(count(kGreen), 40);
  EXPECT_EQ(count(kWhite), 0);
  EXPECT_GT(count(kRed), 40);
}

TEST_F(LabelTest, FixedAreaWrapsAndAligns) {
  auto one = Label::create("go", "DejaVu Sans", 14);
  auto wrapped = Label::create("go go go go go go", "DejaVu Sans", 14, {60, 0});
  EXPECT_EQ(wrapped->contentSize().width, 60);
  EXPECT_GE(wrapped->contentSize().height, 2.5f * one->contentSize().height);

  // Right-aligned text in a wide area lights only the right part.
  auto right = Label::create("go", "DejaVu Sans", 14, {150, 40}, TextHAlign::Right, TextVAlign::Bottom);
  EXPECT_EQ(right->contentSize(), (Size{150, 40}));
  paint(*right);
  int leftLit = 0, rightLit = 0, topLit = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 150; ++x) {
      if (at(x, y).r < 128) continue;
      (x < 100 ? leftLit : rightLit)++;
      if (y > 25) ++topLit;
    }
  EXPECT_EQ(leftLit, 0);
  EXPECT_GT(rightLit, 10);
  EXPECT_EQ(topLit, 0);  // bottom alignment keeps the top empty
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing) {
  auto label = Label::create("", "Arial Black", 12);
  EXPECT_EQ(label->contentSize(), (Size{0, 0}));
  paint(*label);
  EXPECT_EQ(count(kWhite), 0);
  label->setText("A");
  EXPECT_GT(label->contentSize().width, 0);
}

TEST_F(LabelTest, UnsmoothedLabelsSampleNearest) {
  auto label = Label::create("x", "Arial Black", 12);
  EXPECT_EQ(label->glyphTexture()->filter(), TextureFilter::Linear);
  label->setSmooth(false);
  EXPECT_EQ(label->glyphTexture()->filter(), TextureFilter::Nearest);
  label->setText("y");  // a new layout keeps the choice
  EXPECT_EQ(label->glyphTexture()->filter(), TextureFilter::Nearest);
}

}  // namespace
}  // namespace engine::test
