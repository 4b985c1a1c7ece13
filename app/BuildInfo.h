#pragma once
// What build this program is, as a replay and --version name it:
//   morvalen <version> rules <rules id> commit <commit or "unknown">
// The rules identifier changes whenever anything that can change a run
// changes: it is the game's version and a hash of the asset pack's files
// whose contents the simulation reads (see kRulesFiles in BuildInfo.cpp).
// It is computed from the pack in use, so the assets folder must be chosen
// first.
#include <string>

// The project version, e.g. "0.2.0".
std::string gameVersion();
// The commit the build was made from, or "unknown".
std::string buildCommit();
// "<version>-<16 hex digits>"; the same pack and version give the same id on
// every machine.
std::string rulesId();
// The line --version prints (without a newline).
std::string versionLine();
