#pragma once

#include <cstddef>

namespace rubble::lab {

/// Writes all `size` bytes to the pipe or file; false when the other end is gone.
bool WriteAll(int fd, const void* data, size_t size);
/// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool ReadAll(int fd, void* data, size_t size);

}  // namespace rubble::lab
