/*
 * Checks whole-file reading and the atomic write, which goes through a temp file and a rename so
 * that a target is either replaced entirely or left alone. Failure cases use folders and files
 * standing in the way, and directory listings show that no temp file stays behind.
 */
#include "engine/base/FileUtil.h"

#include <gtest/gtest.h>

#include <fstream>

#include "StoreTestSupport.h"

namespace {
namespace fs = std::filesystem;

TEST(FileUtil, AtomicWriteCreatesFoldersAndReplacesContents) {
  const fs::path dir = storage_test::freshDir("write");
  const fs::path file = dir / "a" / "b" / "board.txt";
  std::string error;
  ASSERT_TRUE(engine::atomicWriteFile(file, "first", &error)) << error;
  EXPECT_EQ(engine::readFile(file), "first");
  // Three mebibytes after five bytes, and then nothing at all: each write must replace the whole
  // content, whether it grows or shrinks.
  const std::string big(3 << 20, '\x5a');
  ASSERT_TRUE(engine::atomicWriteFile(file, big, &error)) << error;
  EXPECT_EQ(engine::readFile(file), big);
  ASSERT_TRUE(engine::atomicWriteFile(file, "", &error)) << error;
  EXPECT_EQ(engine::readFile(file), "");
  // No temp file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(file.parent_path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(FileUtil, FailedWriteSaysWhyAndLeavesTheOldFile) {
  const fs::path dir = storage_test::freshDir("fail");
  std::string error;
  // The target is a folder: the rename fails after the temp file was written.
  fs::create_directories(dir / "taken" / "inside");
  EXPECT_FALSE(engine::atomicWriteFile(dir / "taken", "x", &error));
  // The message has to name the target so that a log line alone tells which file failed.
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1) << "the temp file must be removed";
  // The folder cannot be made because a file stands in its place.
  std::ofstream(dir / "plain") << "x";
  error.clear();
  EXPECT_FALSE(engine::atomicWriteFile(dir / "plain" / "f", "x", &error));
  EXPECT_FALSE(error.empty());
  // A path that ends in a separator has no file name to write to. The null pointer shows that the
  // caller may decline the error text.
  EXPECT_FALSE(engine::atomicWriteFile(dir / "", "x", nullptr));
}

TEST(FileUtil, ReadFileGivesNulloptForMissingFilesAndFolders) {
  const fs::path dir = storage_test::freshDir("read");
  EXPECT_EQ(engine::readFile(dir / "missing"), std::nullopt);
  EXPECT_EQ(engine::readFile(dir), std::nullopt);
  // The explicit length keeps the zero byte and what follows it; without it the string would end
  // after the first letter.
  std::ofstream(dir / "bin", std::ios::binary) << std::string("a\0b", 3);
  EXPECT_EQ(engine::readFile(dir / "bin"), std::string("a\0b", 3));
}

}  // namespace
