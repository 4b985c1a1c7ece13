// The stored form of an entry: zero padding, little-endian words, XXTEA, Base64.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/persistence/Base64.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"
#include "morvalen/BuildSettings.h"

namespace {

const vexlo::XxteaKey kKey = *vexlo::saveKeyFromText("0123456789abcdef");

TEST(StoredForm, ShortValuesAreStoredPlainAndZeroPadded) {
  EXPECT_EQ(vexlo::toStoredForm("", kKey), "");
  // The explicit length of 4 keeps the two zero bytes, since a string built from the literal alone
  // would end after "g5".
  EXPECT_EQ(vexlo::toStoredForm("g5", kKey), vexlo::base64Encode(std::string("g5\0\0", 4)));
  EXPECT_EQ(vexlo::toStoredForm("g5", kKey), "ZzUAAA==");
  EXPECT_EQ(vexlo::toStoredForm("g250", kKey), "ZzI1MA==");  // four bytes: one word, not enciphered
  EXPECT_EQ(vexlo::toStoredForm("k11", kKey), "azExAA==");
}

// Expected values from an independent transcription of the whole chain.
TEST(StoredForm, LongerValuesAreEncipheredAsLittleEndianWords) {
  // Five bytes are padded to eight, the smallest size that is enciphered. "version1" fills its two
  // words exactly and gets no padding.
  EXPECT_EQ(vexlo::toStoredForm("g1000", kKey), "Pz6uyN7n8wk=");
  EXPECT_EQ(vexlo::toStoredForm("version1", kKey), "oIIDUPOFFsg=");
  EXPECT_NE(vexlo::toStoredForm("g1000", kKey), vexlo::base64Encode(std::string("g1000\0\0\0", 8)));
}

TEST(StoredForm, ReadsBackUpToTheFirstZeroByte) {
  // The padding is not recorded anywhere and is cut at the first zero byte, so a value must not
  // contain one itself.
  for (const std::string plain : {"", "g5", "g250", "g1000", "dd0", "version1", "k2147483647",
                                  "<Inventory><Items/><ItemsLocker/></Inventory>"}) {
    EXPECT_EQ(vexlo::fromStoredForm(vexlo::toStoredForm(plain, kKey), kKey), plain);
  }
  EXPECT_EQ(vexlo::fromStoredForm("ZzUAAA==", kKey), "g5");
  EXPECT_EQ(vexlo::fromStoredForm("ZzUAAA", kKey), "g5");  // padding is not needed to read
}

TEST(StoredForm, DamagedTextDecodesToSomethingWithoutFailing) {
  const std::string good = vexlo::toStoredForm("g1000", kKey);
  // The samples hit different stages: foreign characters, padding only, a cut that leaves three
  // bytes and no whole word, extra text after the final "=", and 1000 letters that decode to 750
  // zero bytes.
  for (const std::string& bad : {std::string("!!!!"), std::string("===="), good.substr(0, 5), good + "QUJD",
                                 std::string("\xff\x00\x01", 3), std::string(1000, 'A')}) {
    const std::string plain = vexlo::fromStoredForm(bad, kKey);
    EXPECT_EQ(plain.find('\0'), std::string::npos);
  }
  EXPECT_NE(vexlo::fromStoredForm(good, *vexlo::saveKeyFromText("fedcba9876543210")), "g1000");
}

TEST(SaveKey, SixteenCharactersMakeFourLittleEndianWords) {
  const auto key = vexlo::saveKeyFromText("ABCDabcd01234567");
  ASSERT_TRUE(key);
  // The first character is the lowest byte: "ABCD" is 41 42 43 44 in memory and 0x44434241 as a
  // word.
  EXPECT_EQ((*key)[0], 0x44434241u);
  EXPECT_EQ((*key)[3], 0x37363534u);
  EXPECT_FALSE(vexlo::saveKeyFromText("short"));
  EXPECT_FALSE(vexlo::saveKeyFromText("seventeen chars!!"));
}

TEST(SaveKey, EnvironmentOverridesTheBuiltInKeyOnlyWhenValid) {
  const vexlo::XxteaKey builtIn = *vexlo::saveKeyFromText(morvalen::settings::kDefaultSaveKey);
  ::unsetenv("MORVALEN_SAVE_KEY");
  EXPECT_EQ(vexlo::configuredSaveKey(), builtIn);
  ::setenv("MORVALEN_SAVE_KEY", "0123456789abcdef", 1);
  // The result changes within one process, so the variable is read at each call and not
  // remembered.
  EXPECT_EQ(vexlo::configuredSaveKey(), kKey);
  std::vector<std::string> errors;
  // The sink holds a reference to the local vector, so it is replaced below before the assertion
  // can leave the test early.
  engine::setLogSink([&](engine::LogLevel level, std::string_view, std::string_view message) {
    if (level == engine::LogLevel::Error) errors.emplace_back(message);
  });
  ::setenv("MORVALEN_SAVE_KEY", "too short", 1);
  EXPECT_EQ(vexlo::configuredSaveKey(), builtIn);
  engine::setLogSink({});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find("too short"), std::string::npos);  // the key itself is never logged
  ::unsetenv("MORVALEN_SAVE_KEY");
}

}  // namespace
