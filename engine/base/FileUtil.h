#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes` so that, whatever happens (crash, kill, power
// loss after return), the file holds either its old or its new contents:
// the bytes go to a fresh temp file in the same folder, which is fsynced,
// renamed over `file`, and then the folder itself is fsynced so the rename
// survives. Creates the folder (and its parents) when missing. On failure
// returns false, leaves `file` as it was, removes the temp file and, when
// `error` is given, says what went wrong.
bool atomicWriteFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace engine
