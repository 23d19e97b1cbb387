/*
 * Reads and writes whole files through POSIX calls, and wraps std::filesystem for the simpler
 * jobs. Reading and writing both loop, since one call may move only part of the data. Failures
 * become a false or empty result, with a message built from errno or the error code where the
 * caller passes a string for it.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rubble::files {
namespace {

// Reads errno, so it must run before close or any other call that could change it.
std::string Describe(const std::filesystem::path& path, const char* what) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteFully(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string DescribeSize(size_t bytes) {
  // Only exact multiples get the larger unit: 2097152 gives "2 MiB", 2048 gives "2 KiB", but 1536
  // stays "1536 bytes".
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string& error, size_t limit) {
  // Read at the size the file has now, in one call for a regular file: growing a stream buffer
  // costs more than splitting a large table. A file that grows meanwhile is read to its end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Describe(path, "could not open");
    return std::nullopt;
  }
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // The spare byte leaves room for the read that finds the end: a 100-byte file gets a 101-byte
    // buffer, filled to 100, and the next read returns 0 without growing it.
    text.resize(std::min(static_cast<size_t>(info.st_size), limit) + 1);
  }
  size_t filled = 0;
  for (;;) {
    if (filled > limit) {
      error = path.string() + " is larger than " + DescribeSize(limit);
      ::close(fd);
      return std::nullopt;
    }
    // One byte past the limit is enough to know the file is too large.
    if (filled == text.size()) text.resize(std::min(std::max<size_t>(2 * text.size(), 4096), limit + 1));
    const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Describe(path, "could not read");
      ::close(fd);
      return std::nullopt;
    }
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused tail of the buffer.
  text.resize(filled);
  return text;
}

bool WriteAllText(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Describe(temp, "could not create");
    return false;
  }
  // The flush comes before the rename, so the new name never points at text not yet flushed.
  bool ok = WriteFully(fd, text) && ::fsync(fd) == 0;
  if (!ok) error = Describe(temp, "could not write");
  // Close can report a write error too, but an earlier message is kept.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Describe(temp, "could not close");
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = Describe(path, "could not replace");
  }
  // On failure the old file is still in place; only the temporary one goes.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Delete(const std::filesystem::path& path) {
  std::error_code ec;
  // False both when nothing was there and when removal failed.
  return std::filesystem::remove(path, ec);
}

bool CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

bool CreatePrivateFolder(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // A folder that already exists keeps its permissions.
  if (std::filesystem::is_directory(path, ec)) return true;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    error = "could not create " + path.string() + ": " + ec.message();
    return false;
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  return true;
}

}  // namespace rubble::files
