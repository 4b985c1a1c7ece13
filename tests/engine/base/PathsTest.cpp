// Where the stored data and the pack are found, and paths as UTF-8 text.
#include "engine/base/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
namespace fs = std::filesystem;

// Sets (or, for nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string because the setenv or unsetenv below may invalidate the
  // pointer from getenv. The name is kept as a bare pointer, so it must outlive the guard, as a
  // literal does.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is unset again, not left as an empty string.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, DataDirFollowsTheOptionThenTheEnvironmentThenXdg) {
  struct Case {
    const char* what;
    std::optional<std::string> option, morvalen, xdg, home;
    fs::path expected;
  };
  // Each row fixes all three variables, set or unset, so the environment of the machine running
  // the test cannot change the result.
  const Case cases[] = {
      {"the option first", "/opt/d", "/m", "/x", "/h", "/opt/d"},
      {"then MORVALEN_DATA_DIR", std::nullopt, "/m", "/x", "/h", "/m"},
      {"then the XDG data folder", std::nullopt, std::nullopt, "/x", "/h", "/x/morvalen"},
      {"an empty XDG_DATA_HOME counts as unset", std::nullopt, std::nullopt, "", "/h", "/h/.local/share/morvalen"},
      {"then ~/.local/share", std::nullopt, std::nullopt, std::nullopt, "/h", "/h/.local/share/morvalen"},
      {"and with no home, beside the program's folder", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       ".morvalen"},
  };
  for (const Case& c : cases) {
    ScopedEnv m("MORVALEN_DATA_DIR", c.morvalen), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
    // An empty path stands for no option given, which lets the environment decide.
    engine::paths::setDataDir(c.option ? fs::path(*c.option) : fs::path());
    EXPECT_EQ(engine::paths::dataDir(), c.expected) << c.what;
  }
  // The option is kept outside the test, so it is cleared for the tests that follow.
  engine::paths::setDataDir(fs::path());
}

TEST(Paths, Utf8TextAndPathsRoundTrip) {
  for (const std::string text : {"plain/ascii", "Spielstand ñ", "Spiele – Ünïcødé 日本/data", ""}) {
    const fs::path p = engine::paths::fromUtf8(text);
    EXPECT_EQ(engine::paths::toUtf8(p), text);
    // Compares the path's UTF-8 form byte by byte, independently of toUtf8, so two matching
    // mistakes in the conversions would not pass.
    EXPECT_TRUE(p.u8string() == std::u8string(text.begin(), text.end())) << text;
  }
  EXPECT_EQ(engine::paths::fromUtf8("a/b") / "c", fs::path("a/b/c"));
}

TEST(Paths, AssetsDirTakesTheOptionOverTheEnvironment) {
  ScopedEnv env("MORVALEN_ASSETS", "/from/env");
  engine::paths::setAssetsDir(fs::path());
  EXPECT_EQ(engine::paths::assetsDir(), fs::path("/from/env"));
  // The variable is still set here, so this shows the option winning over it.
  engine::paths::setAssetsDir("/from/option");
  EXPECT_EQ(engine::paths::asset("sfx/coin.ogg"), fs::path("/from/option/sfx/coin.ogg"));
  engine::paths::setAssetsDir(fs::path());
}

}  // namespace
