/*
 * Checks the line-based text form of scripted input in both directions. parse() turns a whole
 * script into events or gives an error naming the line, format() writes one event as a line, and
 * load() does the parsing for a file. The round-trip tests format an event, add the newline, parse
 * it again and compare, because a recorded run replays faithfully only if nothing is lost on the
 * way. No test here needs a backend or a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/platform/InputScript.h"
#include "engine/scene/KeyCode.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

TEST(InputScriptTest, ReadsTouchesKeysAndFocusChangesInOrder) {
  std::string error;
  // Several events may share a frame, as at 3 and 5, and they keep the order of their lines.
  const auto events = InputScript::parse(
      "# a tap, a drag and the back key\n"
      "0 down 0 10 20\n"
      "\n"
      "2 move 0 12.5 -3   # off the bottom edge is allowed\n"
      "3 up 0 12.5 -3\n"
      "3 cancel 7 0 0\n"
      "5 key down escape\n"
      "5 key up 6\n"
      "6 key up enter\n"
      "8 background\n"
      "9 foreground\n"
      "10 quit\n",
      &error);
  ASSERT_TRUE(events) << error;
  // Twelve lines give ten events: the blank line and the one holding just a comment add none.
  ASSERT_EQ(events->size(), 10u);
  const auto& e = *events;
  EXPECT_EQ(e[0].kind, Kind::TouchDown);
  EXPECT_EQ(e[0].frame, 0u);
  EXPECT_EQ(e[0].location, (Vec2{10, 20}));
  EXPECT_EQ(e[1].kind, Kind::TouchMove);
  // The remark after the numbers on that line is dropped, and the negative y is kept as written.
  EXPECT_EQ(e[1].location, (Vec2{12.5f, -3}));
  EXPECT_EQ(e[2].kind, Kind::TouchUp);
  EXPECT_EQ(e[3].kind, Kind::TouchCancel);
  EXPECT_EQ(e[3].id, 7);
  EXPECT_EQ(e[4].kind, Kind::KeyDown);
  // A key may be given by name or by number: "escape" becomes kKeyBack here, and the plain 6 below
  // is taken as the code itself.
  EXPECT_EQ(e[4].code, kKeyBack);
  EXPECT_EQ(e[5].kind, Kind::KeyUp);
  EXPECT_EQ(e[5].code, 6);
  EXPECT_EQ(e[6].code, kKeyEnter);
  EXPECT_EQ(e[7].kind, Kind::Background);
  EXPECT_EQ(e[8].kind, Kind::Foreground);
  EXPECT_EQ(e[9].kind, Kind::Quit);
  EXPECT_EQ(e[9].frame, 10u);
}

TEST(InputScriptTest, ABadLineIsRejectedWithItsNumber) {
  // Each pair is a script and the start of the error it must give. In the first the bad line
  // follows a good one, which shows that lines are counted from 1 and that one bad line rejects
  // the whole script.
  const std::pair<const char*, const char*> cases[] = {
      {"0 down 0 1 2\nx down 0 1 2\n", "line 2: 'x' is not a frame number"},
      {"-1 down 0 1 2\n", "line 1: '-1' is not a frame number"},
      {"1 down 0 1\n", "line 1: a touch needs"},
      {"1 down a 1 2\n", "line 1: 'a' is not a touch id"},
      {"1 down 0 1 nan\n", "line 1: bad touch location"},
      {"1 move 0 1 2 3\n", "line 1: a touch needs"},
      {"1 key press 6\n", "line 1: a key needs"},
      {"1 key down f13\n", "line 1: 'f13' is not a key code"},
      {"1 jump\n", "line 1: unknown event 'jump'"},
      {"1 quit now\n", "line 1: unknown event 'quit'"},
      {"1\n", "line 1: no event"},
      {"1 text\n", "line 1: typed text needs"},
      {"1 text 3\n", "line 1: '3' is not text in hex"},
      {"1 text 3g\n", "line 1: '3g' is not text in hex"},
      {"1 text 31 32\n", "line 1: typed text needs"},
      {"1 stick 0.5\n", "line 1: a stick needs"},
      {"1 stick 1.5 0\n", "line 1: a stick's axes"},
      {"1 stick 0 nan\n", "line 1: a stick's axes"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(text, &error)) << text;
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // rest of the message stays free.
    EXPECT_EQ(error.rfind(message, 0), 0u) << "got: " << error;
  }
}

TEST(InputScriptTest, TouchLocationsReadBackFromTheirTextExactly) {
  // Recordings write locations as text; a replay must see the same floats.
  const float values[] = {0.0f,    -0.0f, 120.0f, 1250.0f,    0.5f,  123.456f, -7.25f,
                          349.99f, 1e-5f, 0.1f,   239.99998f, -1e6f, 3.4e7f,   1.17549435e-38f};
  // The values mix ones with no exact binary form, such as 0.1, with very large and very small
  // ones, down to the smallest normal float. Each is tried with both signs, as x and as -x.
  for (float x : values) {
    InputEvent e;
    e.kind = Kind::TouchMove;
    e.frame = 4;
    e.location = {x, -x};
    const std::string line = InputScript::format(e);
    std::string error;
    const auto back = InputScript::parse(line + "\n", &error);
    ASSERT_TRUE(back) << line << ": " << error;
    ASSERT_EQ(back->size(), 1u);
    // Compared for equality, not nearness: the text must carry enough digits to give back the same
    // float.
    EXPECT_EQ((*back)[0].location, e.location) << line;
  }
  // Whole and plain numbers stay short.
  InputEvent e;
  // Frame and id keep their defaults, which are the two zeros in the expected line.
  e.kind = Kind::TouchDown;
  e.location = {1250, 12.5f};
  EXPECT_EQ(InputScript::format(e), "0 down 0 1250 12.5");
  std::string error;
  // A leading plus sign and a number too large for a float are both refused.
  EXPECT_FALSE(InputScript::parse("0 down 0 +1 2\n", &error));
  EXPECT_FALSE(InputScript::parse("0 down 0 1e999 2\n", &error));
}

TEST(InputScriptTest, TypedTextAndStickMovesReadBackExactly) {
  // Text rides in hex, so spaces, '#' and any UTF-8 survive the line format.
  const std::string texts[] = {"12345", "a b#c", "\xc3\xa9t\xc3\xa9", std::string("x\0y", 3)};
  // The last text has a zero byte in the middle and is built with its length, since a plain
  // literal would stop at that byte.
  for (const std::string& text : texts) {
    InputEvent e;
    e.kind = Kind::Text;
    e.frame = 9;
    e.text = text;
    const std::string line = InputScript::format(e);
    std::string error;
    const auto back = InputScript::parse(line + "\n", &error);
    ASSERT_TRUE(back) << line << ": " << error;
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].kind, Kind::Text);
    EXPECT_EQ((*back)[0].text, text) << line;
  }
  std::string error;
  // Hex digits are read in either case: 4A is 'J' and 4b is 'K'.
  const auto upper = InputScript::parse("3 text 4A4b\n", &error);
  ASSERT_TRUE(upper) << error;
  EXPECT_EQ((*upper)[0].text, "JK");
  // Over-long text is refused, not taken in part.
  EXPECT_FALSE(InputScript::parse("3 text " + std::string(2 * InputScript::kMaxTextBytes + 2, 'a') + "\n", &error));

  // The axes cover rest, both ends of the range and two fractions that a float holds exactly, 5/16
  // and 15/16.
  for (const Vec2 axes : {Vec2{0, 0}, Vec2{1, -1}, Vec2{-0.3125f, 0.9375f}}) {
    InputEvent e;
    e.kind = Kind::Stick;
    // A stick event has no field of its own for the axes; they travel in `location`.
    e.location = axes;
    const auto back = InputScript::parse(InputScript::format(e) + "\n", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ((*back)[0].kind, Kind::Stick);
    EXPECT_EQ((*back)[0].location, axes);
  }
}

TEST(InputScriptTest, LoadsAFileAndNamesItInErrors) {
  std::string error;
  const auto events = InputScript::load(MORVALEN_FIXTURES "/platform/tap-and-back.input", &error);
  ASSERT_TRUE(events) << error;
  EXPECT_FALSE(events->empty());
  // A file that cannot be opened gives no events, and the error must hold the path so that the
  // user can tell which script was meant.
  EXPECT_FALSE(InputScript::load("/nonexistent/script.input", &error));
  EXPECT_NE(error.find("/nonexistent/script.input"), std::string::npos);
}

}  // namespace
}  // namespace engine
