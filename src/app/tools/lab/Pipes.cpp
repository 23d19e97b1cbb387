/*
 * Moves whole blocks through file descriptors, looping because one call may transfer only a part,
 * and retrying when a signal interrupts.
 */
#include "app/tools/lab/Pipes.h"

#include <unistd.h>

#include <cerrno>

namespace rubble::lab {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = read(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the pipe; bytes already read stay in `data`.
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace rubble::lab
