// Golden dumps: three buildings, engine seed fixed, regenerated and compared
// with the dumps kept in tests/fixtures/building/. A difference means the
// generator's output changed; if that is intended, regenerate the files with
//   morvalen-building --seed S --floors N --engine-seed E --json > NAME.json
//   morvalen-building --seed S --floors N --engine-seed E > NAME.txt
// (the values are in kGoldens below) and review the diff.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/building/Building.h"
#include "tools/building/BuildingJson.h"
#include "tools/building/BuildingTextMap.h"
#include "tools/building/InspectedBuilding.h"

namespace {

struct Golden {
  const char* name;
  int seed;
  int floors;
  std::uint32_t engineSeed;
};

constexpr Golden kGoldens[] = {
    {"seed_20260101_floors_1", 20260101, 1, 11},
    {"seed_424242_floors_4", 424242, 4, 7},
    {"seed_1234567_floors_7", 1234567, 7, 99},
};

std::string readFixture(const std::string& file) {
  std::ifstream in(std::string(MORVALEN_FIXTURES) + "/building/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two dumps part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(a, la));
    const bool hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "no difference";
    if (la != lb || ha != hb) return "line " + std::to_string(line) + ":\n  kept: " + la + "\n  made: " + lb;
  }
}

class GoldenDump : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenDump, RegeneratesTheKeptDump) {
  const Golden& g = GetParam();
  const std::unique_ptr<Building> made = generateInspectedBuilding(g.seed, g.floors, g.engineSeed);
  const Building& building = *made;

  const std::string json = BuildingJson::write(BuildingJson::describe(building, g.seed, g.engineSeed));
  const std::string keptJson = readFixture(std::string(g.name) + ".json");
  ASSERT_FALSE(keptJson.empty()) << "missing fixture " << g.name << ".json";
  EXPECT_TRUE(json == keptJson) << firstDifference(keptJson, json);

  const std::string text = "seed " + std::to_string(g.seed) + "  engine seed " +
                           std::to_string(g.engineSeed) + "\n" + BuildingTextMap::render(building);
  const std::string keptText = readFixture(std::string(g.name) + ".txt");
  ASSERT_FALSE(keptText.empty()) << "missing fixture " << g.name << ".txt";
  EXPECT_TRUE(text == keptText) << firstDifference(keptText, text);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoldenDump, ::testing::ValuesIn(kGoldens),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
