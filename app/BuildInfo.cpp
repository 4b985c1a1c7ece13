#include "app/BuildInfo.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/base/FileUtil.h"
#include "engine/base/Paths.h"
#include "game/assets/AssetCatalog.h"
#include "morvalen/Commit.h"
#include "morvalen/Version.h"

namespace {

using vexlo::assets::AssetCatalog;

// The pack's files whose contents decide how a run plays: the frame
// description gives every sprite its size, and so the collision boxes and
// the places things stand on; the font's measures size the texts, and with
// them the windows and buttons a touch lands on. The sheet's pixels, the
// colour tables, particles and sounds are only seen and heard.
constexpr std::string_view kRulesFiles[] = {AssetCatalog::kSheetDescription, AssetCatalog::kFont};

// FNV-1a, 64 bits: small and the same on every machine. It names a build;
// it does not guard against a forged replay.
class Hash {
 public:
  void add(std::string_view bytes) {
    for (const unsigned char c : bytes) {
      value_ ^= c;
      value_ *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 1469598103934665603ull;
};

}  // namespace

std::string gameVersion() {
  return morvalen::settings::kVersion;
}

std::string buildCommit() {
  return morvalen::settings::kCommit;
}

std::string rulesId() {
  Hash h;
  h.add("morvalen rules\n");
  h.add(gameVersion());
  for (const std::string_view name : kRulesFiles) {
    h.add("\n");
    h.add(name);
    // A missing or unreadable file counts as such: the game refuses to start
    // without either, so no run is played under that id anyway.
    const std::optional<std::string> bytes = engine::readFile(engine::paths::asset(name));
    if (!bytes) {
      h.add(" missing");
      continue;
    }
    h.add(" " + std::to_string(bytes->size()) + "\n");
    h.add(*bytes);
  }
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value()));
  return gameVersion() + "-" + hex;
}

std::string versionLine() {
  return "morvalen " + gameVersion() + " rules " + rulesId() + " commit " + buildCommit();
}
