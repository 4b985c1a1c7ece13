#include "engine/base/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string errnoText(int err) {
  return std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// fsync on a folder makes its entries (a rename, a new file) durable.
bool syncFolder(const fs::path& dir, std::string* error) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// Creates `dir` and any missing parents, syncing the parent of each new
// folder so the folders themselves survive a crash.
bool makeFolders(const fs::path& dir, std::string* error) {
  std::error_code ec;
  if (dir.empty() || fs::is_directory(dir, ec)) return true;
  if (!makeFolders(dir.parent_path(), error)) return false;
  if (!fs::create_directory(dir, ec) && ec) {
    setError(error, "cannot create folder " + dir.string() + ": " + ec.message());
    return false;
  }
  const fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
  return syncFolder(parent, error);
}

}  // namespace

bool atomicWriteFile(const fs::path& file, std::string_view bytes, std::string* error) {
  if (file.filename().empty()) {
    setError(error, "no file name in " + file.string());
    return false;
  }
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!makeFolders(file.parent_path(), error)) return false;

  // A unique temp name: two writers never share a half-written file.
  std::string tmpl = (dir / (file.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    setError(error, "cannot create a temp file beside " + file.string() + ": " + errnoText(errno));
    return false;
  }
  const std::string tmp(name.data());
  auto fail = [&](std::string message) {
    ::close(fd);
    ::unlink(tmp.c_str());
    setError(error, std::move(message));
    return false;
  };
  if (!writeAll(fd, bytes)) return fail("cannot write " + tmp + ": " + errnoText(errno));
  int rc;
  do rc = ::fsync(fd);
  while (rc < 0 && errno == EINTR);
  if (rc < 0) return fail("cannot sync " + tmp + ": " + errnoText(errno));
  if (::close(fd) < 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    setError(error, "cannot close " + tmp + ": " + errnoText(err));
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) < 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    setError(error, "cannot rename " + tmp + " to " + file.string() + ": " + errnoText(err));
    return false;
  }
  return syncFolder(dir, error);
}

std::optional<std::string> readFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) < 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace engine
