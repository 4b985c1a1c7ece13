// The two readings of a colour preset table, and the sheet grader against a
// plain per-pixel run of the grading program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "game/core/grading/ColorPresetTable.h"
#include "game/core/grading/SheetGrader.h"

using vexlo::ColorPresetTable;
using vexlo::SheetGrader;

namespace {

// A table whose every entry is f(slice, column, row).
template <typename F>
ColorPresetTable makeTable(F f) {
  std::vector<std::uint8_t> rgba(256 * 16 * 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 256; ++x) {
      const auto c = f(x / 16, x % 16, y);
      std::uint8_t* p = rgba.data() + (y * 256 + x) * 4;
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
      p[3] = 255;
    }
  }
  ColorPresetTable table;
  EXPECT_TRUE(table.assign(256, 16, rgba));
  return table;
}

ColorPresetTable invertTable() {
  return makeTable([](int k, int x, int y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(255 - 17 * x),
                                       static_cast<std::uint8_t>(255 - 17 * y),
                                       static_cast<std::uint8_t>(255 - 17 * k)};
  });
}

std::uint8_t byteOf(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

TEST(ColorPresetTable, IdentityTransformReturnsEveryColourUnchanged) {
  const ColorPresetTable identity = ColorPresetTable::identity();
  int wrong = 0;
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        const auto c = identity.transform(r, g, b, static_cast<std::uint8_t>(r ^ b));
        if (c[0] != r || c[1] != g || c[2] != b || c[3] != (r ^ b)) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ColorPresetTable, TransformInterpolatesEachChannelAlongItsOwnAxisOnly) {
  // Red follows the column, green the row, blue the slice; every entry also
  // carries the other axes, so blending across them would show.
  const ColorPresetTable table = makeTable([](int k, int x, int y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(10 * x + y),
                                       static_cast<std::uint8_t>(10 * y + k),
                                       static_cast<std::uint8_t>(10 * k + x)};
  });
  struct Case {
    std::uint8_t r, g, b;
    std::uint8_t er, eg, eb;
  };
  // r = 17 * 2 + 8: column 2 -> 3 with 8/17 (20 + 1 + 10 * 8 / 17 = 25.70 -> 25)
  const Case cases[] = {
      {42, 17, 0, 25, 10, 2},          // green row 1 exact, blue slice 0 exact
      {0, 42, 17, 2, 25, 10},          // green row 2 -> 3, blue slice 1 exact
      {17, 0, 42, 10, 2, 25},          // blue slice 2 -> 3
      {255, 255, 255, 165, 165, 165},  // level 15 everywhere, nothing beyond read
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto out = table.transform(c.r, c.g, c.b, 7);
    EXPECT_EQ(out[0], c.er) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(out[1], c.eg) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(out[2], c.eb) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(out[3], 7);
  }
}

TEST(ColorPresetTable, RejectsPicturesOfTheWrongShape) {
  ColorPresetTable table;
  std::vector<std::uint8_t> small(16 * 16 * 4);
  EXPECT_FALSE(table.assign(16, 16, small));
  EXPECT_FALSE(table.valid());
  std::vector<std::uint8_t> shortBuffer(256 * 16 * 4 - 4);
  EXPECT_FALSE(table.assign(256, 16, shortBuffer));
}

// The grading program's lookup worked out by hand for the identity table:
// the columns are addressed with the half-pixel correction (red exact), the
// rows by 1 - green over the whole height and the slices by floor(blue * 16)
// (green and blue stretched by 16/15 and clamped).
TEST(ColorPresetTable, ProgramLookupOfTheIdentityTable) {
  const ColorPresetTable identity = ColorPresetTable::identity();
  for (int v = 0; v < 256; ++v) {
    float out[3];
    identity.gradeTexel(v / 255.0f, v / 255.0f, v / 255.0f, out);
    const double green = std::clamp((16.0 * v / 255.0 - 0.5) * 17.0, 0.0, 255.0);
    const double blue = std::min(16.0 * v / 15.0, 255.0);
    EXPECT_NEAR(out[0] * 255.0, v, 1e-3) << v;
    EXPECT_NEAR(out[1] * 255.0, green, 1e-3) << v;
    EXPECT_NEAR(out[2] * 255.0, blue, 1e-3) << v;
  }
}

TEST(ColorPresetTable, ProgramLookupOfAnInvertTableInvertsTheEnds) {
  const ColorPresetTable invert = invertTable();
  float out[3];
  invert.gradeTexel(0, 0, 0, out);
  EXPECT_EQ(byteOf(out[0]), 255);
  EXPECT_EQ(byteOf(out[1]), 255);
  EXPECT_EQ(byteOf(out[2]), 255);
  invert.gradeTexel(1, 1, 1, out);
  EXPECT_EQ(byteOf(out[0]), 0);
  EXPECT_EQ(byteOf(out[1]), 0);
  EXPECT_EQ(byteOf(out[2]), 0);
}

class SheetGraderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(7);
    std::vector<std::uint32_t> palette(300);
    for (auto& c : palette) c = rng();
    sheet.resize(width * height * 4);
    for (int i = 0; i < width * height; ++i) {
      const std::uint32_t c = palette[(i / 3) % palette.size()];
      std::memcpy(&sheet[i * 4], &c, 4);
      if (sheet[i * 4 + 3] == 0) sheet[i * 4 + 3] = 1;  // every pixel visible
    }
    ASSERT_TRUE(grader.setSheet(width, height, sheet));
  }
  const int width = 64;
  const int height = 48;
  std::vector<std::uint8_t> sheet;
  SheetGrader grader;
  ColorPresetTable identity = ColorPresetTable::identity();
  ColorPresetTable invert = invertTable();
};

TEST_F(SheetGraderTest, MatchesThePerPixelProgramThroughATransition) {
  EXPECT_EQ(grader.distinctColours(), 300u);
  std::vector<std::uint8_t> indexed(sheet.size());
  std::vector<std::uint8_t> straight(sheet.size());
  struct Step {
    const ColorPresetTable* colour;
    const ColorPresetTable* transition;
    float amount;
  };
  const Step steps[] = {
      {&identity, &invert, 0.0f}, {&identity, &invert, 1.0f / 30.0f},
      {&identity, &invert, 0.5f}, {&identity, &invert, 29.0f / 30.0f},
      {&invert, &invert, 0.0f},   {&invert, &identity, 0.25f},
      {nullptr, &invert, 0.5f},   {&identity, nullptr, 1.0f},
  };
  for (const Step& s : steps) {
    const auto graded = grader.grade(s.colour, s.transition, s.amount);
    indexed.assign(graded.begin(), graded.end());
    SheetGrader::gradeEachPixel(sheet, s.colour, s.transition, s.amount, straight);
    EXPECT_EQ(indexed, straight) << s.amount;
  }
}

TEST_F(SheetGraderTest, AlphaPassesAndMissingTablesLeaveColoursUnchanged) {
  auto graded = grader.grade(nullptr, nullptr, 0.3f);
  std::vector<std::uint8_t> out(graded.begin(), graded.end());
  for (std::size_t i = 0; i < sheet.size(); i += 4) {
    if (sheet[i + 3] == 0) {
      ASSERT_EQ(out[i] | out[i + 1] | out[i + 2] | out[i + 3], 0);  // transparent stays clear
    } else {
      ASSERT_EQ(0, std::memcmp(&out[i], &sheet[i], 4));
    }
  }
  graded = grader.grade(&invert, &invert, 0.0f);
  out.assign(graded.begin(), graded.end());
  for (std::size_t i = 0; i < sheet.size(); i += 4) ASSERT_EQ(out[i + 3], sheet[i + 3]);
}

TEST(SheetGrader, GradesIntoZerosWithNoCopyOfItsOwn) {
  // The colour manager's first regrade goes into a zeroed texture; it must
  // come out as grade() would (transparent pixels clear, though the sheet
  // has colour under them), and the grader keeps no sheet-sized buffer.
  const int w = 23, h = 9;
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = &sheet[i * 4];
    p[0] = static_cast<std::uint8_t>(13 * i);
    p[1] = static_cast<std::uint8_t>(5 * i);
    p[2] = 90;
    p[3] = i % 7 < 3 ? 0 : (i % 4 == 0 ? 120 : 255);
  }
  SheetGrader grader;
  ASSERT_TRUE(grader.setSheet(w, h, sheet));
  const ColorPresetTable identity = ColorPresetTable::identity();
  const ColorPresetTable invert = invertTable();
  std::vector<std::uint8_t> picture(sheet.size(), 0);
  std::vector<std::uint8_t> straight(sheet.size());
  for (const float amount : {0.0f, 0.5f}) {
    ASSERT_TRUE(grader.gradeInto(&identity, &invert, amount, picture));
    SheetGrader::gradeEachPixel(sheet, &identity, &invert, amount, straight);
    EXPECT_EQ(picture, straight) << amount;
  }
  EXPECT_TRUE(grader.output().empty());
  std::vector<std::uint8_t> wrongSize(sheet.size() - 4);
  EXPECT_FALSE(grader.gradeInto(&identity, &invert, 0.0f, wrongSize));
}

TEST(SheetGrader, KeepsTheSheetsRowOrder) {
  // Top row red, bottom row blue: the graded copy must not come out upside
  // down, or every frame rectangle of the sheet would point at the wrong place.
  const int w = 4;
  const int h = 2;
  std::vector<std::uint8_t> sheet(w * h * 4, 0);
  for (int x = 0; x < w; ++x) {
    sheet[x * 4 + 0] = 255;
    sheet[x * 4 + 3] = 255;
    sheet[(w + x) * 4 + 2] = 255;
    sheet[(w + x) * 4 + 3] = 255;
  }
  SheetGrader grader;
  ASSERT_TRUE(grader.setSheet(w, h, sheet));
  const ColorPresetTable identity = ColorPresetTable::identity();
  const auto out = grader.grade(&identity, &identity, 0.0f);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[w * 4 + 0], 0);
  EXPECT_EQ(out[w * 4 + 2], 255);
}

TEST(SheetGrader, MostlyEmptySheetMatchesThePerPixelProgram) {
  // Mostly empty space with opaque runs and a few semi-transparent pixels,
  // like a packed sheet: only the visible pixels are mapped.
  const int w = 40;
  const int h = 30;
  std::vector<std::uint8_t> sheet(w * h * 4, 0);
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = &sheet[i * 4];
    if ((i / 9) % 3 == 0) {
      p[0] = static_cast<std::uint8_t>(i / 27 * 13);
      p[1] = static_cast<std::uint8_t>(i / 27 * 7);
      p[2] = 90;
      p[3] = (i % 50 == 0) ? 128 : 255;
    } else {
      p[0] = static_cast<std::uint8_t>((i / 40) % 2 ? 0 : 200);  // invisible colour of empty space
    }
  }
  SheetGrader grader;
  ASSERT_TRUE(grader.setSheet(w, h, sheet));
  std::size_t visible = 0;
  for (int i = 0; i < w * h; ++i) visible += sheet[i * 4 + 3] != 0 ? 1 : 0;
  EXPECT_EQ(grader.mappedPixels(), visible);
  EXPECT_LT(visible, static_cast<std::size_t>(w * h / 2));
  const ColorPresetTable identity = ColorPresetTable::identity();
  const ColorPresetTable invert = invertTable();
  std::vector<std::uint8_t> straight(sheet.size());
  for (float t : {0.0f, 0.3f, 1.0f}) {
    const auto graded = grader.grade(&identity, &invert, t);
    SheetGrader::gradeEachPixel(sheet, &identity, &invert, t, straight);
    EXPECT_EQ(std::vector<std::uint8_t>(graded.begin(), graded.end()), straight) << t;
  }
  for (int i = 0; i < w * h; ++i) {
    if (sheet[i * 4 + 3] == 0) {
      ASSERT_EQ(straight[i * 4], 0) << i;
    }
  }
}

TEST(SheetGrader, RejectsABufferThatDoesNotMatchTheSize) {
  SheetGrader grader;
  std::vector<std::uint8_t> rgba(10);
  EXPECT_FALSE(grader.setSheet(2, 2, rgba));
  EXPECT_EQ(grader.distinctColours(), 0u);
}

TEST(SheetGrader, GradesInPlaceAndIntoATexturesOwnRowsLikeAFullGrade) {
  // Stretches of visible pixels that run on across row ends, written into a
  // picture already holding a full grade and into padded rows (one texel
  // more a row), as is and with red and blue swapped.
  const int w = 7;
  const int h = 5;
  std::vector<std::uint8_t> sheet(w * h * 4, 0);
  for (int i = 0; i < w * h; ++i) {
    if (i % 11 >= 8) continue;  // gaps that do not line up with the rows
    std::uint8_t* p = &sheet[i * 4];
    p[0] = static_cast<std::uint8_t>(20 * i);
    p[1] = static_cast<std::uint8_t>(7 * i);
    p[2] = 200;
    p[3] = i % 5 == 0 ? 100 : 255;
  }
  SheetGrader grader;
  ASSERT_TRUE(grader.setSheet(w, h, sheet));
  const ColorPresetTable identity = ColorPresetTable::identity();
  const ColorPresetTable invert = invertTable();
  const auto first = grader.grade(&identity, &invert, 0.0f);
  std::vector<std::uint8_t> inPlace(first.begin(), first.end());
  const int pitch = (w + 1) * 4;
  for (const bool swap : {false, true}) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch) * h, 0);
    ASSERT_TRUE(grader.gradeInto(&identity, &invert, 0.4f, inPlace, rows.data(), pitch, swap));
    std::vector<std::uint8_t> straight(sheet.size());
    SheetGrader::gradeEachPixel(sheet, &identity, &invert, 0.4f, straight);
    EXPECT_EQ(inPlace, straight) << swap;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* want = &straight[(y * w + x) * 4];
        const std::uint8_t* got = &rows[y * pitch + x * 4];
        const int r = swap ? 2 : 0, b = swap ? 0 : 2;
        ASSERT_EQ(got[r], want[0]) << x << "," << y;
        ASSERT_EQ(got[1], want[1]);
        ASSERT_EQ(got[b], want[2]);
        ASSERT_EQ(got[3], want[3]);
      }
      ASSERT_EQ(rows[y * pitch + w * 4 + 3], 0) << "the padding is the texture's own";
    }
  }
  std::vector<std::uint8_t> wrongSize(4);
  EXPECT_FALSE(grader.gradeInto(&identity, &invert, 0.4f, wrongSize));
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  EXPECT_FALSE(grader.gradeInto(&identity, &invert, 0.4f, inPlace, rows.data(), w * 4 - 4));
}
