#pragma once
// The persistent string store: string values by string key, kept in memory
// and written to one file on an explicit flush.
//
// File format (little-endian):
//   "MVKV"            4 bytes  magic
//   version           u32      1
//   entry count       u32
//   payload size      u64      bytes that follow the header
//   payload CRC-32    u32      zlib's crc32 of the payload
//   payload           per entry: key size u32, key bytes, value size u32, value bytes
// The size and checksum reject truncated, padded or foreign files, which
// then load as an empty store.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  // Loads `file` at once. A missing, unreadable or damaged file gives an
  // empty store and one log line; the file itself is not touched until the
  // next flush.
  explicit KeyValueStore(std::filesystem::path file);

  // The game's store: paths::dataDir() / "store.dat", opened on first use.
  static KeyValueStore& shared();

  void set(const std::string& key, const std::string& value);
  std::string get(const std::string& key) const;  // "" when absent

  // Writes every entry out, atomically and durably (see atomicWriteFile).
  // False, with a log line, on failure; the entries stay in memory.
  // A damaged file found at load is first copied to "<file>.damaged".
  bool flush();
  // Called after every successful flush of any store (a web page copies the
  // file into the browser's storage then). One listener; empty removes it.
  static void setFlushListener(std::function<void()> listener);

  const std::filesystem::path& path() const;

  // The file format, public for tools and tests.
  static std::string encode(const std::map<std::string, std::string>& entries);
  // False, with the reason in `error`, when the bytes are not a whole store.
  static bool decode(const std::string& bytes, std::map<std::string, std::string>& entries,
                     std::string* error);

 private:
  void load();
  bool flushLocked();

  std::filesystem::path file_;
  std::map<std::string, std::string> entries_;
  bool keepDamagedCopy_ = false;
  mutable std::mutex mutex_;
};

}  // namespace engine
