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
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  // Loads `file` at once. A missing, unreadable or damaged file gives the
  // previous generation ("<file>.prev") when that one is whole, else an
  // empty store, with one log line; a damaged file is not touched until the
  // next flush, which moves it aside (a damaged previous generation too).
  // Temp files left by a writer that died are removed.
  explicit KeyValueStore(std::filesystem::path file);

  // The game's store: paths::dataDir() / "store.dat", opened on first use.
  static KeyValueStore& shared();

  void set(const std::string& key, const std::string& value);
  std::string get(const std::string& key) const;  // "" when absent

  // Writes every entry out, atomically and durably (see atomicWriteFile),
  // after keeping the contents it replaces as "<file>.prev". False, with a
  // log line, on failure; the entries stay in memory. A damaged file found at
  // load is first renamed to "<file>.damaged" (then ".damaged.2", ...; the
  // newest few are kept); when it cannot be moved aside nothing is written.
  // Nothing is written either once this program's lock on its data folder
  // is lost (DataLock::savingAllowed).
  bool flush();
  // Called after every successful flush of any store (a web page copies the
  // file into the browser's storage then). One listener; empty removes it.
  static void setFlushListener(std::function<void()> listener);

  // Files past this size are not read as a store.
  static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
  static constexpr std::size_t kMaxDamagedCopies = 5;

  const std::filesystem::path& path() const;
  // Empty when the store can be used; otherwise one line saying why not: a
  // store (or its previous generation) written in a newer format than this
  // build reads is left as it is, every flush then fails without a word, and
  // the program refuses to start with this line.
  const std::string& refusal() const { return refusal_; }

  // The file format, public for tools and tests.
  static std::string encode(const std::map<std::string, std::string>& entries);
  // False, with the reason in `error`, when the bytes are not a whole store.
  static bool decode(const std::string& bytes, std::map<std::string, std::string>& entries,
                     std::string* error);

 private:
  void load();
  std::filesystem::path previousPath() const;
  bool moveDamagedAside(const std::filesystem::path& file);
  static std::string newerRefusal(const std::filesystem::path& file, std::uint32_t version);
  bool flushLocked();

  std::filesystem::path file_;
  std::map<std::string, std::string> entries_;
  bool damaged_ = false;  // the file on disk could not be read as a store
  // What the file on disk holds when it was read or written whole.
  std::optional<std::string> lastGood_;
  bool prevHoldsLastGood_ = false;
  bool prevDamaged_ = false;  // "<file>.prev" is there but cannot be read as a store
  // Set when the data was written by a newer build: nothing is read or written.
  std::string refusal_;
  mutable std::mutex mutex_;
};

}  // namespace engine
