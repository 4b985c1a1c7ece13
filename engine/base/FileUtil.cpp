#include "engine/base/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

// The few system calls below, on POSIX and on Windows (mingw's C library,
// with paths in UTF-16 so that any folder name works).
#ifdef _WIN32
using ssize_t = int;
constexpr int kNoInherit = _O_NOINHERIT | _O_BINARY;
constexpr int kNonBlocking = 0;
int openPath(const fs::path& p, int flags, int mode = 0) { return ::_wopen(p.c_str(), flags, mode); }
int syncFd(int fd) { return ::_commit(fd); }
ssize_t writeFd(int fd, const char* p, std::size_t n) {
  return ::_write(fd, p, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
ssize_t readFd(int fd, char* p, std::size_t n) { return ::_read(fd, p, static_cast<unsigned>(n)); }
// Windows keeps a folder's entries durable itself: MoveFileEx writes through.
bool syncFolder(const fs::path&, std::string*) { return true; }
bool replaceFile(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}
// mkostemp's "XXXXXX": six letters or digits, the file made new (O_EXCL).
int makeTemp(fs::path& name) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  const std::wstring base = name.native().substr(0, name.native().size() - 6);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring candidate = base;
    for (int i = 0; i < 6; ++i) candidate += static_cast<wchar_t>(kChars[device() % 62]);
    const int fd = ::_wopen(candidate.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | kNoInherit, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) {
      name = candidate;
      return fd;
    }
  }
  return -1;
}
#else
constexpr int kNoInherit = O_CLOEXEC;
constexpr int kNonBlocking = O_NONBLOCK;
int openPath(const fs::path& p, int flags, int mode = 0) { return ::open(p.c_str(), flags, mode); }
int syncFd(int fd) { return ::fsync(fd); }
ssize_t writeFd(int fd, const char* p, std::size_t n) { return ::write(fd, p, n); }
ssize_t readFd(int fd, char* p, std::size_t n) { return ::read(fd, p, n); }
bool replaceFile(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
int makeTemp(fs::path& name) {
  std::string tmpl = name.string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  name = tmpl;
  return fd;
}
#endif

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// Copies are numbered up to this (nine digits); past it they are renumbered.
constexpr unsigned long kMaxCopyNumber = 999999999;

std::string errnoText(int err) {
  return std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = writeFd(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

#ifndef _WIN32
// fsync on a folder makes its entries (a rename, a new file) durable.
bool syncFolder(const fs::path& dir, std::string* error) {
  const int fd = openPath(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, "cannot open folder " + dir.string() + ": " + errnoText(errno));
    return false;
  }
  int rc;
  do rc = ::fsync(fd);
  while (rc < 0 && errno == EINTR);
  const int err = errno;
  ::close(fd);
  // Some file systems cannot sync folders; the data itself is already synced.
  if (rc < 0 && err != EINVAL && err != ENOTSUP) {
    setError(error, "cannot sync folder " + dir.string() + ": " + errnoText(err));
    return false;
  }
  return true;
}
#endif

// Creates `dir` and any missing parents, syncing the parent of each new
// folder so the folders themselves survive a crash.
bool makeFolders(const fs::path& dir, std::string* error) {
  std::error_code ec;
  // The recursion ends at an existing folder or an empty path. For a new "a/b", "a" is made and
  // "." synced, then "b" is made and "a" synced.
  if (dir.empty() || fs::is_directory(dir, ec)) return true;
  if (!makeFolders(dir.parent_path(), error)) return false;
  // False without an error code means the folder is there already, perhaps made by another process
  // in the meantime.
  if (!fs::create_directory(dir, ec) && ec) {
    setError(error, "cannot create folder " + dir.string() + ": " + ec.message());
    return false;
  }
  const fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
  return syncFolder(parent, error);
}

// The file a chain of symbolic links ends at (the path itself when it is
// no link); a relative link is read from its own folder. Nullopt for a loop.
std::optional<fs::path> linkTarget(fs::path file, std::string* error) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
    const fs::path target = fs::read_symlink(file, ec);
    if (ec) {
      setError(error, "cannot read the link " + file.string() + ": " + ec.message());
      return std::nullopt;
    }
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  setError(error, "too many links to follow from " + file.string());
  return std::nullopt;
}

}  // namespace

bool atomicWriteFile(const fs::path& path, std::string_view bytes, std::string* error) {
  // A link the player made (to keep the file elsewhere) stays a link: the
  // new contents replace its target.
  const std::optional<fs::path> target = linkTarget(path, error);
  if (!target) return false;
  const fs::path& file = *target;
  if (file.filename().empty()) {
    setError(error, "no file name in " + file.string());
    return false;
  }
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!makeFolders(file.parent_path(), error)) return false;

  // A unique temp name: two writers never share a half-written file.
  fs::path tmp = dir / file.filename();
  tmp += ".tmp-XXXXXX";
  const int fd = makeTemp(tmp);
  if (fd < 0) {
    setError(error, "cannot create a temp file beside " + file.string() + ": " + errnoText(errno));
    return false;
  }
  std::error_code removeEc;
  auto fail = [&](std::string message) {
    ::close(fd);
    fs::remove(tmp, removeEc);
    setError(error, std::move(message));
    return false;
  };
  if (!writeAll(fd, bytes)) return fail("cannot write " + tmp.string() + ": " + errnoText(errno));
  int rc;
  do rc = syncFd(fd);
  while (rc < 0 && errno == EINTR);
  if (rc < 0) return fail("cannot sync " + tmp.string() + ": " + errnoText(errno));
  if (::close(fd) < 0) {
    const int err = errno;
    fs::remove(tmp, removeEc);
    setError(error, "cannot close " + tmp.string() + ": " + errnoText(err));
    return false;
  }
  if (!replaceFile(tmp, file)) {
    const int err = errno;
    fs::remove(tmp, removeEc);
    setError(error, "cannot rename " + tmp.string() + " to " + file.string() + ": " + errnoText(err));
    return false;
  }
  return syncFolder(dir, error);
}

std::optional<std::string> readFile(const fs::path& file, std::size_t maxBytes, std::string* error) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = openPath(file, O_RDONLY | kNoInherit | kNonBlocking);
  if (fd < 0) {
    setError(error, "cannot open " + file.string() + ": " + errnoText(errno));
    return std::nullopt;
  }
  auto fail = [&](std::string message) -> std::optional<std::string> {
    ::close(fd);
    setError(error, std::move(message));
    return std::nullopt;
  };
  struct stat st {};
  if (::fstat(fd, &st) < 0) return fail("cannot stat " + file.string() + ": " + errnoText(errno));
  if (!S_ISREG(st.st_mode)) return fail(file.string() + " is not a regular file");
  const auto limitText = [&] {
    return file.string() + " is larger than the limit of " + std::to_string(maxBytes) + " bytes";
  };
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return fail(limitText());
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = readFd(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read " + file.string() + ": " + errnoText(errno));
    }
    if (n == 0) break;
    // A file that grows while read is held to the same limit.
    if (static_cast<std::size_t>(n) > maxBytes - out.size()) return fail(limitText());
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

int removeStaleTempFiles(const fs::path& file, std::chrono::seconds minAge) {
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string prefix = file.filename().string() + ".tmp-";
  constexpr std::size_t kSuffix = 6;  // mkostemp's XXXXXX
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // Only names of the exact shape atomicWriteFile makes are matched: for "save.dat" that is
    // "save.dat.tmp-" and six more characters, 19 in all.
    if (name.size() != prefix.size() + kSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code fileEc;
    // is_regular_file follows links, so links are ruled out separately.
    if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
    const auto written = fs::last_write_time(it->path(), fileEc);
    // A recent temp file may belong to a write still under way, so it is left alone.
    if (fileEc || now - written < minAge) continue;
    if (fs::remove(it->path(), fileEc)) ++removed;
  }
  return removed;
}

std::optional<fs::path> moveAside(const fs::path& file, const std::string& suffix, std::size_t keep,
                                  std::string* error) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return fs::path();
  // "<name><suffix>" is copy 1, "<name><suffix>.N" copy N.
  const std::string first = file.filename().string() + suffix;
  std::vector<std::pair<unsigned long, fs::path>> copies;
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == first) {
      copies.emplace_back(1, it->path());
    } else if (name.size() > first.size() + 1 && name.compare(0, first.size() + 1, first + ".") == 0) {
      const std::string number = name.substr(first.size() + 1);
      if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        continue;
      copies.emplace_back(std::stoul(number), it->path());
    }
  }
  std::sort(copies.begin(), copies.end());
  auto nameOf = [&](unsigned long n) {
    fs::path copy = file;
    copy += n == 1 ? suffix : suffix + "." + std::to_string(n);
    return copy;
  };
  if (!copies.empty() && copies.back().first >= kMaxCopyNumber) {
    // Numbers run out: the copies are numbered 1, 2, ... again, oldest first,
    // each to a number no other copy has yet.
    for (std::size_t i = 0; i < copies.size(); ++i) {
      const fs::path renamed = nameOf(i + 1);
      if (renamed == copies[i].second) continue;
      // Two names for one number ("x.2" and "x.02"): left as they are.
      if (fs::exists(fs::symlink_status(renamed, ec))) break;
      fs::rename(copies[i].second, renamed, ec);
      if (ec) {
        setError(error, "cannot renumber " + copies[i].second.string() + ": " + ec.message());
        return std::nullopt;
      }
      copies[i] = {i + 1, renamed};
    }
  }
  unsigned long next = copies.empty() ? 1 : copies.back().first + 1;
  // Never onto a copy that is there, whatever its name says.
  while (fs::exists(fs::symlink_status(nameOf(next), ec))) ++next;
  const fs::path copy = nameOf(next);
  fs::rename(file, copy, ec);
  if (ec) {
    setError(error, "cannot rename it to " + copy.string() + ": " + ec.message());
    return std::nullopt;
  }
  copies.emplace_back(next, copy);
  for (std::size_t i = 0; copies.size() - i > keep; ++i) fs::remove(copies[i].second, ec);
  return copy;
}

}  // namespace engine
