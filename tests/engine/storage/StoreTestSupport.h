#pragma once
// A fresh folder per test and a log capture, shared by the storage tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace storage_test {

inline std::filesystem::path runDir() {
  return std::filesystem::path(::testing::TempDir()) / ("morvalen-storage-" + std::to_string(::getpid()));
}

// Removes this run's folders when the tests are done.
struct CleanUp : ::testing::Environment {
  void TearDown() override { std::filesystem::remove_all(runDir()); }
};
inline ::testing::Environment* const kCleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

inline std::filesystem::path freshDir(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::string(info->test_suite_name()) + "." + info->name() + "." + name;
  for (char& c : leaf)
    if (c == '/') c = '_';
  std::filesystem::path dir = runDir() / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view msg) {
      lines.push_back(std::string(tag) + ": " + std::string(msg));
    });
  }
  ~LogCapture() { engine::setLogSink({}); }
};

}  // namespace storage_test
