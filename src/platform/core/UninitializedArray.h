#pragma once

#include <cstddef>
#include <memory>

namespace rubble {

/// An array whose elements are left as they come (default-initialised), for buffers that are
/// filled right after; what std::make_unique_for_overwrite gives where the standard library has it.
template <class T>
std::unique_ptr<T[]> MakeUninitializedArray(size_t count) {
  return std::unique_ptr<T[]>(new T[count]);
}

}  // namespace rubble
