#pragma once

#include <cstring>
#include <type_traits>

namespace rubble {

/// The same bits read as another type of the same size (a float's bits as a number, and back).
/// Spelled out because not every standard library the game builds with has std::bit_cast yet.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "both types hold the same number of bytes");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace rubble
