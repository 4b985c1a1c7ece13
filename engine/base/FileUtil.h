#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <chrono>
#include <cstddef>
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
// `error` is given, says what went wrong. When `file` is a symbolic link the
// link stays and the file it leads to is replaced.
bool atomicWriteFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The largest file readFile takes unless told otherwise: far above any
// asset of the pack, far below what would exhaust memory.
inline constexpr std::size_t kDefaultReadLimit = std::size_t(256) << 20;

// The whole file, or nullopt (with the reason in `error` when given) when it
// cannot be opened or read, is not a regular file (a folder, a FIFO, a
// device such as /dev/zero, also through a link) or holds more than
// `maxBytes` bytes. Never blocks on a FIFO.
std::optional<std::string> readFile(const std::filesystem::path& file,
                                    std::size_t maxBytes = kDefaultReadLimit, std::string* error = nullptr);

// Removes the temp files that atomicWriteFile leaves beside `file` when the
// process dies mid-write ("<name>.tmp-XXXXXX"), once they are older than
// `minAge` (a younger one may belong to a writer still at work). Returns how
// many were removed.
int removeStaleTempFiles(const std::filesystem::path& file,
                         std::chrono::seconds minAge = std::chrono::seconds(5));

// Renames `file` to "<file><suffix>", or "<file><suffix>.N" with N one past
// the newest such copy (never onto a copy that is there; when the numbers
// reach nine digits the copies are numbered from 1 again, oldest first),
// then removes the oldest copies beyond `keep`. A
// rename needs no free space, so this works on a full disk. Returns the
// copy's path, an empty path when there is no `file`, or nullopt (with the
// reason in `error`) when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, const std::string& suffix,
                                               std::size_t keep, std::string* error);

}  // namespace engine
