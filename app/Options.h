#pragma once
// The morvalen command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool version = false;  // print the build's version, rules and commit
  bool headless = false;
  bool verbose = false;
  bool trace = false;                           // also the per-frame lines
  bool digest = false;                          // end with the run's state digest
  bool json = false;                            // the summary as one JSON line on stdout
  bool autoplay = false;                        // the bot plays, through touches
  std::optional<std::uint32_t> seed;            // fixes every random source
  std::optional<std::filesystem::path> record;  // writes the run's input as a replay
  std::optional<std::filesystem::path> replay;  // plays a recorded run
  bool replayAnyBuild = false;                  // also a replay another build made
  bool stats = false;                           // print the frame statistics at the end
  std::optional<std::uint64_t> frames;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> input;  // headless input script
  std::string scene;                           // empty: the game's first scene
  // The shared board (stored as the "Server" setting; "" turns it off) and
  // the name runs are listed under there.
  std::optional<std::string> server;
  std::optional<std::string> boardName;
};

struct ParsedOptions {
  std::optional<Options> options;  // nullopt: bad command line
  std::string error;               // one line naming the option
};

// Both "--frames 60" and "--frames=60" are accepted.
ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usageText();
