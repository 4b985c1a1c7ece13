/*
 * Holds string entries in a map and saves them as one checksummed image. The constructor reads the
 * file through load, which falls back to the ".prev" generation and otherwise leaves the map
 * empty. What load learns, the last whole image and the damage and refusal marks, decides what a
 * later flush may move or replace. flush writes the old image to ".prev" before the new one goes
 * to the main path, then calls the listener. set, get and flushLocked share one mutex per store.
 */
#include "engine/storage/KeyValueStore.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/storage/DataLock.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kTag[] = "store";
constexpr char kMagic[4] = {'M', 'V', 'K', 'V'};
constexpr std::uint32_t kVersion = 1;
// 24 bytes: the fields start at offsets 0, 4, 8, 12 and 20, which decode reads by number.
constexpr std::size_t kHeaderSize = 4 + 4 + 4 + 8 + 4;

void putU32(std::string& out, std::uint32_t v) {
  // Lowest byte first whatever the machine's own order: 258 (0x102) becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller must have checked that the bytes from `at` are there; `bytes` is at most 8.
std::uint64_t getLE(const std::string& in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  // The cast to unsigned char comes first because a plain char of 0xff may be negative, and
  // widening it would set all the higher bits.
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

std::uint32_t crc(const char* data, std::size_t size) {
  uLong c = crc32(0L, Z_NULL, 0);
  // crc32 takes a uInt length; feed large payloads in pieces.
  while (size > 0) {
    // 1 GiB at most, which fits a 32-bit uInt: 2.5 GiB goes in as 1, 1 and 0.5, with `c` carried
    // from piece to piece.
    const uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    c = crc32(c, reinterpret_cast<const Bytef*>(data), piece);
    data += piece;
    size -= piece;
  }
  return static_cast<std::uint32_t>(c);
}

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// The format version a store file names in its header, when it is one.
std::optional<std::uint32_t> formatVersion(const std::string& bytes) {
  // Looks at the size and magic only, so a format whose payload decode cannot read still gives its
  // version.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  return static_cast<std::uint32_t>(getLE(bytes, 4, 4));
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {
  // Runs without the mutex, as no other thread can have the object yet.
  load();
}

KeyValueStore& KeyValueStore::shared() {
  // A function-local static is built once, even when several threads make the first call together.
  static KeyValueStore store(paths::dataDir() / "store.dat");
  return store;
}

void KeyValueStore::set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  entries_[key] = value;
}

std::string KeyValueStore::get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  // Returns a copy made under the lock, so a later set cannot change it. A stored empty value
  // looks the same as an absent key.
  return it == entries_.end() ? std::string() : it->second;
}

const fs::path& KeyValueStore::path() const {
  return file_;
}

std::string KeyValueStore::encode(const std::map<std::string, std::string>& entries) {
  std::string payload;
  std::size_t size = 0;
  // The 8 is the two u32 lengths: key "a" with value "bc" takes 8 + 1 + 2 = 11 bytes.
  for (const auto& [k, v] : entries) size += 8 + k.size() + v.size();
  payload.reserve(size);
  // The map iterates in key order, so equal entries give equal bytes; flushLocked relies on this
  // when it compares images.
  for (const auto& [k, v] : entries) {
    putU32(payload, static_cast<std::uint32_t>(k.size()));
    payload += k;
    putU32(payload, static_cast<std::uint32_t>(v.size()));
    payload += v;
  }
  std::string out;
  out.reserve(kHeaderSize + payload.size());
  out.append(kMagic, sizeof kMagic);
  putU32(out, kVersion);
  putU32(out, static_cast<std::uint32_t>(entries.size()));
  putU64(out, payload.size());
  putU32(out, crc(payload.data(), payload.size()));
  out += payload;
  return out;
}

bool KeyValueStore::decode(const std::string& bytes, std::map<std::string, std::string>& entries,
                           std::string* error) {
  // Every failure leaves the map empty, which load counts on when it starts empty.
  entries.clear();
  if (bytes.size() < kHeaderSize) {
    setError(error, "shorter than its header (" + std::to_string(bytes.size()) + " bytes)");
    return false;
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    setError(error, "not a store file (wrong magic)");
    return false;
  }
  // Checked before the size and checksum, so another format is reported as such and not as damage.
  const auto version = static_cast<std::uint32_t>(getLE(bytes, 4, 4));
  if (version != kVersion) {
    setError(error, "unknown version " + std::to_string(version));
    return false;
  }
  const auto count = static_cast<std::uint32_t>(getLE(bytes, 8, 4));
  const std::uint64_t payloadSize = getLE(bytes, 12, 8);
  const auto expectedCrc = static_cast<std::uint32_t>(getLE(bytes, 20, 4));
  // The subtraction cannot wrap, since the size was checked against the header above.
  if (payloadSize != bytes.size() - kHeaderSize) {
    setError(error, "size mismatch (header says " + std::to_string(payloadSize) +
                        " payload bytes, file has " + std::to_string(bytes.size() - kHeaderSize) + ")");
    return false;
  }
  if (crc(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize) != expectedCrc) {
    setError(error, "checksum mismatch");
    return false;
  }
  std::size_t at = kHeaderSize;
  auto readString = [&](std::string& out) {
    // `at` never passes the end, so the remainder cannot wrap; comparing `n` with that remainder
    // also avoids an overflow in at + n.
    if (bytes.size() - at < 4) return false;
    const std::uint64_t n = getLE(bytes, at, 4);
    at += 4;
    if (bytes.size() - at < n) return false;
    out.assign(bytes, at, static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
    return true;
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string key, value;
    if (!readString(key) || !readString(value)) {
      entries.clear();
      setError(error, "entry " + std::to_string(i) + " runs past the end");
      return false;
    }
    // If a key occurs twice, the later value wins.
    entries[std::move(key)] = std::move(value);
  }
  // The checksum covers the payload, not the count: a count too high fails in the loop, one too
  // low leaves bytes here.
  if (at != bytes.size()) {
    entries.clear();
    setError(error, "bytes left after the last entry");
    return false;
  }
  return true;
}

fs::path KeyValueStore::previousPath() const {
  // Added to the whole name: "store.dat" gives "store.dat.prev".
  return file_.string() + ".prev";
}

bool KeyValueStore::moveDamagedAside(const fs::path& file) {
  std::string error;
  const std::optional<fs::path> copy = moveAside(file, ".damaged", kMaxDamagedCopies, &error);
  if (!copy) {
    logError(kTag, "cannot move the damaged store " + file.string() + " aside (" + error +
                       "); not writing over it");
    return false;
  }
  if (!copy->empty()) logWarning(kTag, "kept the damaged store as " + copy->string());
  return true;
}

std::string KeyValueStore::newerRefusal(const fs::path& file, std::uint32_t version) {
  return "this data was written by a newer Morvalen: " + file.string() + " is in store format " +
         std::to_string(version) + ", this build reads format " + std::to_string(kVersion) +
         " and leaves it as it is";
}

void KeyValueStore::load() {
  if (const int removed = removeStaleTempFiles(file_) + removeStaleTempFiles(previousPath()); removed > 0)
    logInfo(kTag, "removed " + std::to_string(removed) + " temp file(s) left beside " + file_.string());
  std::error_code ec;
  // A path that does not resolve to a file also sets the error code: that is
  // a first start, not a store that cannot be read; so is a link to no file yet.
  const bool missing = fs::status(file_, ec).type() == fs::file_type::not_found;
  std::string problem;
  if (missing) {
    problem = "missing";
  } else if (const std::optional<std::string> bytes = readFile(file_, kMaxFileBytes, &problem)) {
    if (decode(*bytes, entries_, &problem)) {
      // The bytes as read, for flushLocked to compare and to keep as the previous generation.
      lastGood_ = *bytes;
      logDebug(kTag, "loaded " + std::to_string(entries_.size()) + " entries from " + file_.string());
      return;
    }
    // A newer build's data is not damage: it is neither read, nor moved,
    // nor rolled back to an older generation.
    if (const std::optional<std::uint32_t> version = formatVersion(*bytes); version && *version > kVersion) {
      refusal_ = newerRefusal(file_, *version);
      return;
    }
    problem = "damaged (" + problem + ")";
    // Stays set even if the previous generation loads, so the next flush still moves this file
    // aside first.
    damaged_ = true;
  } else {
    problem = "unreadable (" + problem + ")";
    damaged_ = true;
  }
  // The generation before the current one, kept by every flush.
  const fs::path prev = previousPath();
  // symlink_status does not follow links, so a dangling link counts as present and ends up marked
  // damaged.
  if (fs::exists(fs::symlink_status(prev, ec))) {
    std::string prevProblem;
    if (std::optional<std::string> old = readFile(prev, kMaxFileBytes, &prevProblem)) {
      if (decode(*old, entries_, &prevProblem)) {
        lastGood_ = std::move(*old);
        // These bytes are already in ".prev", so the next flush need not write them there again.
        prevHoldsLastGood_ = true;
        logWarning(kTag, file_.string() + " is " + problem + "; using the previous generation " +
                             prev.string() + " (" + std::to_string(entries_.size()) + " entries)");
        return;
      }
      if (const std::optional<std::uint32_t> version = formatVersion(*old); version && *version > kVersion) {
        entries_.clear();
        damaged_ = false;
        refusal_ = newerRefusal(prev, *version);
        return;
      }
    }
    // Kept aside like the current file before a flush writes a new one.
    prevDamaged_ = true;
    logWarning(kTag, prev.string() + " cannot be used either: " + prevProblem);
  }
  if (!damaged_)
    logInfo(kTag, "no store at " + file_.string() + "; starting empty");
  else
    logWarning(kTag, file_.string() + " is " + problem +
                         "; starting empty, the file stays until the next flush moves it aside");
}

namespace {
// Apart from mutex_, which belongs to one store, while the listener serves them all.
std::mutex gListenerMutex;
std::function<void()> gFlushListener;
}  // namespace

void KeyValueStore::setFlushListener(std::function<void()> listener) {
  std::lock_guard lock(gListenerMutex);
  gFlushListener = std::move(listener);
}

bool KeyValueStore::flush() {
  if (!flushLocked()) return false;
  std::function<void()> listener;
  {
    std::lock_guard lock(gListenerMutex);
    // Copied out so that it runs with neither mutex held and may call the store or
    // setFlushListener without deadlock.
    listener = gFlushListener;
  }
  if (listener) listener();
  return true;
}

bool KeyValueStore::flushLocked() {
  // Takes the mutex itself, so the caller must not hold it.
  std::lock_guard lock(mutex_);
  // Not written over; the program refuses to start with refusal().
  if (!refusal_.empty()) return false;
  // Another program may be using the folder now; the check logs why.
  if (!DataLock::savingAllowed()) return false;
  // On failure the mark stays set and the next flush tries the move again.
  if (damaged_) {
    // Never written over: it may still hold something a player wants back.
    if (!moveDamagedAside(file_)) return false;
    damaged_ = false;
  }
  // A failure here does not stop the flush; the mark stays and keeps ".prev" from being written
  // below.
  if (prevDamaged_ && moveDamagedAside(previousPath())) prevDamaged_ = false;
  std::string error;
  std::string bytes = encode(entries_);
  // With A on disk and B in memory, ".prev" gets A, then the main file gets B. If the second write
  // fails, the flag stays set and a retry does not write A again.
  if (lastGood_ && *lastGood_ != bytes && !prevHoldsLastGood_ && !prevDamaged_) {
    // The generation about to be replaced stays as the fallback for a
    // current file that later turns out damaged.
    if (atomicWriteFile(previousPath(), *lastGood_, &error))
      prevHoldsLastGood_ = true;
    else
      logWarning(kTag, "cannot keep the previous generation: " + error);
  }
  if (!atomicWriteFile(file_, bytes, &error)) {
    logError(kTag, "flush failed: " + error);
    return false;
  }
  // The main file now holds B and ".prev" still A, so the next change must copy B there. With
  // unchanged bytes the flag remains true as it was.
  if (!lastGood_ || *lastGood_ != bytes) prevHoldsLastGood_ = false;
  lastGood_ = std::move(bytes);
  return true;
}

}  // namespace engine
