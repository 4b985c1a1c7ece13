/*
 * Checks how a command line becomes either a set of options or an error message, and that the
 * usage text names the options. Each parsing test sends an argument list through parse() and looks
 * at the result: on success p.options is set, on failure it is empty and p.error says why. The
 * tests share no state, so their order does not matter. MORVALEN_FIXTURES must expand to a string
 * literal, because it is joined to the literals beside it.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Gives a braced list a vector to convert to, so tests can write arguments inline. The vector dies
// when this returns, so the result must not keep views into its strings.
ParsedOptions parse(std::vector<std::string> args) {
  return parseOptions(args);
}

TEST(OptionsTest, ReadsEveryOptionInBothForms) {
  // Mixes the two ways to give a value: as the next argument ("--frames", "60") or after an equals
  // sign ("--screenshot=/tmp/shot.png").
  const auto p = parse({"--headless", "--frames", "60", "--screenshot=/tmp/shot.png", "--data-dir",
                        "/tmp/data", "--assets=" MORVALEN_FIXTURES, "--verbose", "--scene", "blank",
                        "--input", MORVALEN_FIXTURES "/platform/tap-and-back.input"});
  // ASSERT rather than EXPECT: it leaves the test before an empty p.options is dereferenced below,
  // and prints the parser's message.
  ASSERT_TRUE(p.options) << p.error;
  const Options& o = *p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.verbose);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.frames, 60u);
  EXPECT_EQ(o.screenshot, std::filesystem::path("/tmp/shot.png"));
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/data"));
  EXPECT_EQ(o.assetsDir, std::filesystem::path(MORVALEN_FIXTURES));
  EXPECT_EQ(o.scene, "blank");
  ASSERT_TRUE(o.input);
}

// Folder names in any script: the command line is UTF-8 on every system.
TEST(OptionsTest, PathsAreReadAsUtf8) {
  // Written as bytes so the input does not depend on the source encoding: c3 b1 is U+00F1, e6 97
  // a5 is U+65E5 and e6 9c ac is U+672C.
  const std::string data = "/tmp/Spielstand \xc3\xb1 \xe6\x97\xa5\xe6\x9c\xac";
  const auto p = parse({"--data-dir", data, "--screenshot=" + data + "/shot.png"});
  ASSERT_TRUE(p.options) << p.error;
  // (gtest cannot print u8strings here: compare them as a condition.)
  EXPECT_TRUE(p.options->dataDir->u8string() == u8"/tmp/Spielstand \u00f1 \u65e5\u672c");
  EXPECT_TRUE(p.options->screenshot->filename().u8string() == u8"shot.png");
  EXPECT_EQ(p.options->screenshot->parent_path(), *p.options->dataDir);
}

TEST(OptionsTest, NothingGivenMeansDefaults) {
  const auto p = parse({});
  ASSERT_TRUE(p.options);
  EXPECT_FALSE(p.options->headless);
  // A frame count of 0 is refused by the parser, so a false value here can only mean that none was
  // given.
  EXPECT_FALSE(p.options->frames);
  EXPECT_TRUE(p.options->scene.empty());
}

TEST(OptionsTest, BadCommandLinesGiveOneLineNamingTheOption) {
  // Each row pairs arguments with the start of the expected message, so a row may leave out the
  // tail. The numeric rows sit at the edges: 2147483648 is one above the largest seed, and the
  // 23-digit frame count does not fit in 64 bits.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--frames", "0"}, "option --frames needs a whole number above 0, not '0'"},
      {{"--frames", "-3"}, "option --frames needs a whole number above 0"},
      {{"--frames=12x"}, "option --frames needs a whole number above 0, not '12x'"},
      {{"--frames", "99999999999999999999999"}, "option --frames needs a whole number"},
      {{"--headless=yes"}, "option --headless takes no value"},
      {{"--screenshot="}, "option --screenshot needs a value"},
      {{"--assets", "/nonexistent/pack"}, "option --assets: '/nonexistent/pack' is not a folder"},
      {{"--input", "/nonexistent/in.txt"}, "option --input: cannot read '/nonexistent/in.txt'"},
      {{"--scene"}, "option --scene needs a value"},
      {{"--seed", "-1"}, "option --seed needs a whole number from 0 to 2147483647, not '-1'"},
      {{"--seed", "2147483648"}, "option --seed needs a whole number from 0 to 2147483647"},
      {{"--seed=4x"}, "option --seed needs a whole number"},
      {{"--replay", "/nonexistent/run.replay"}, "option --replay: cannot read '/nonexistent/run.replay'"},
      {{"--replay", MORVALEN_FIXTURES "/platform/tap-and-back.input", "--seed", "3"},
       "option --replay takes its seed and input from the recording"},
      {{"--autoplay", "--input", MORVALEN_FIXTURES "/platform/tap-and-back.input"},
       "option --autoplay plays by itself"},
      {{"--trace=1"}, "option --trace takes no value"},
      {{"--replay-any-build"}, "option --replay-any-build goes with --replay"},
      {{"--version=2"}, "option --version takes no value"},
  };
  for (const auto& [args, message] : cases) {
    const auto p = parse(args);
    EXPECT_FALSE(p.options) << args.front();
    // rfind with position 0 can match only at the start, so this is a prefix test; any other text
    // gives npos.
    EXPECT_EQ(p.error.rfind(message, 0), 0u) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
  }
}

TEST(OptionsTest, ReadsTheRunOptions) {
  // Seed 0 is valid, unlike frame count 0.
  const auto p =
      parse({"--seed", "0", "--record=/tmp/run.replay", "--autoplay", "--digest", "--json", "--trace"});
  ASSERT_TRUE(p.options) << p.error;
  const Options& o = *p.options;
  EXPECT_EQ(o.seed, 0u);
  EXPECT_EQ(o.record, std::filesystem::path("/tmp/run.replay"));
  EXPECT_TRUE(o.autoplay && o.digest && o.json && o.trace);
  EXPECT_FALSE(o.verbose);
  EXPECT_EQ(parse({"--seed=2147483647"}).options->seed, 2147483647u);
  const auto replay =
      parse({"--replay", MORVALEN_FIXTURES "/platform/tap-and-back.input", "--replay-any-build"});
  ASSERT_TRUE(replay.options) << replay.error;
  EXPECT_TRUE(replay.options->replayAnyBuild);
  // o still refers to the first command line, which did not have the flag.
  EXPECT_FALSE(o.replayAnyBuild);
  ASSERT_TRUE(parse({"--version"}).options);
  EXPECT_TRUE(parse({"--version"}).options->version);
}

TEST(OptionsTest, UsageListsEveryOption) {
  const std::string usage = usageText();
  // This list is kept by hand: a new option is covered only once its name is added here.
  for (const char* name : {"--help", "--headless", "--frames", "--screenshot", "--data-dir", "--assets",
                           "--input", "--scene", "--verbose", "--trace", "--seed", "--record", "--replay",
                           "--autoplay", "--digest", "--json", "--version", "--replay-any-build"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
