// Labels: a system font by family, outline, wrapping and alignment.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Label.h"
#include "engine/render/TextRuns.h"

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


// The picture of a label as RGBA bytes (empty for none).
std::vector<std::uint8_t> pictureOf(const Label& label) {
  const TexturePtr& picture = label.glyphTexture();
  return picture ? picture->pixels() : std::vector<std::uint8_t>{};
}

// However a label comes to its settings (at once from a cold store, or step
// by step through other texts and sizes, from a warm store and a prepared
// font), it shows the same picture.
TEST_F(LabelTest, TheSamePictureHoweverTheLabelCameToItsSettings) {
  struct Case {
    std::string text;
    float size;
    int outline;
    Size area;
    TextHAlign h;
  };
  const Case cases[] = {
      {"START", 14, 2, {}, TextHAlign::Center},
      {"Each stroke uses the sword's power (the bar). It fills again after a moment.", 8, 1, {168, 0},
       TextHAlign::Center},
      {"go go\ngo Wide-awake", 12, 0, {70, 60}, TextHAlign::Right},
      {"$1,234", 21, 3, {}, TextHAlign::Left},
  };
  for (const Case& c : cases) {
    TextRuns::shared().clear();
    auto atOnce = Label::create(c.text, "Arial Black", c.size, c.area, c.h);
    atOnce->enableOutline({0, 0, 0, 255}, c.outline);
    const std::vector<std::uint8_t> cold = pictureOf(*atOnce);
    ASSERT_FALSE(cold.empty()) << c.text;

    FontLibrary::shared().prepare("Arial Black", static_cast<int>(c.size), 0, c.text);
    FontLibrary::shared().prepare("Arial Black", static_cast<int>(c.size), c.outline, "SPARE $,");
    auto steps = Label::create("", "Arial Black", 12);
    steps->setText("something else entirely");
    steps->setFontSize(c.size + 3);
    ASSERT_TRUE(steps->glyphTexture());
    steps->setFontSize(c.size);
    steps->setDimensions(c.area);
    steps->setHorizontalAlignment(c.h);
    steps->enableOutline({0, 0, 0, 255}, c.outline);
    steps->setText(c.text);
    EXPECT_EQ(steps->contentSize(), atOnce->contentSize()) << c.text;
    EXPECT_EQ(pictureOf(*steps), cold) << c.text;
  }
}

// A label renders its glyphs once however many setters changed it, and a
// setter that changes nothing lays nothing out; a line shown again in the
// same font is neither measured nor rendered again.
TEST_F(LabelTest, GlyphsAreRenderedOnceAndLinesAreKept) {
  TextRuns::shared().clear();
  const TextRuns::Counts start = TextRuns::shared().counts();
  auto label = Label::create("", "Arial Black", 12);
  label->setText("Tutorial");
  label->enableOutline({0, 0, 0, 255}, 2);
  const TextRuns::Counts laidOut = TextRuns::shared().counts();
  EXPECT_EQ(laidOut.rendered, start.rendered);  // nothing drawn yet
  label->setFontSize(12);
  label->setFontFamily("Arial Black");
  label->setDimensions({});
  label->setHorizontalAlignment(TextHAlign::Left);
  label->setVerticalAlignment(TextVAlign::Top);
  label->enableOutline({0, 0, 0, 255}, 2);
  EXPECT_EQ(TextRuns::shared().counts().widthHits, laidOut.widthHits);  // no layout at all
  paint(*label);
  const TextRuns::Counts drawn = TextRuns::shared().counts();
  EXPECT_EQ(drawn.rendered - start.rendered, 2u);  // the glyphs and their outline
  paint(*label);
  EXPECT_EQ(TextRuns::shared().counts().rendered, drawn.rendered);

  auto again = Label::create("Tutorial", "Arial Black", 12);
  again->enableOutline({0, 0, 0, 255}, 2);
  paint(*again);
  const TextRuns::Counts after = TextRuns::shared().counts();
  EXPECT_EQ(after.rendered, drawn.rendered);
  EXPECT_EQ(after.measured, drawn.measured);
  EXPECT_EQ(after.coverageHits - drawn.coverageHits, 2u);
  EXPECT_EQ(pictureOf(*again), pictureOf(*label));
}

// Lines past the store's budget push the oldest out: the store stays
// bounded, and a line pushed out comes back rendered as before.
TEST_F(LabelTest, TheStoreOfLinesIsBoundedAndForgetsCorrectly) {
  TextRuns& runs = TextRuns::shared();
  runs.clear();
  TTF_Font* font = FontLibrary::shared().font("Arial Black", 24, 0);
  ASSERT_NE(font, nullptr);
  const std::string first = "line 0 of many, each of them wide enough to weigh";
  const TextRuns::Coverage* c = runs.coverage(font, first);
  ASSERT_NE(c, nullptr);
  const std::vector<std::uint8_t> firstAlpha = c->alpha;  // c is valid until the next call
  const int firstWidth = runs.width(font, first);
  EXPECT_GT(firstWidth, 0);
  std::size_t most = 0;
  for (int i = 1; i < 400; ++i) {
    runs.coverage(font, "line " + std::to_string(i) + " of many, each of them wide enough to weigh");
    most = std::max(most, runs.bytes());
  }
  EXPECT_LE(most, (std::size_t(2) << 20) + firstAlpha.size() + 1024);  // the budget and a line
  const std::uint64_t rendered = runs.counts().rendered;
  c = runs.coverage(font, first);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(runs.counts().rendered, rendered + 1);  // forgotten, so rendered again
  EXPECT_EQ(c->alpha, firstAlpha);
  EXPECT_EQ(runs.width(font, first), firstWidth);
}

}  // namespace
}  // namespace engine::test
