#pragma once

#include <string_view>
#include <tuple>

namespace rubble {

/// Whether a described field may be set from content. Private fields appear in state dumps only.
enum class Access { Public, Private };

/// One field of a component or record: its name in files and dumps, and where it lives.
template <class Owner, class T>
struct FieldDesc {
  using OwnerType = Owner;
  using ValueType = T;
  std::string_view name;
  T Owner::*member;
  Access access = Access::Public;
};

template <class Owner, class T>
constexpr FieldDesc<Owner, T> Field(std::string_view name, T Owner::*member) {
  return {name, member, Access::Public};
}

template <class Owner, class T>
constexpr FieldDesc<Owner, T> PrivateField(std::string_view name, T Owner::*member) {
  return {name, member, Access::Private};
}

/// One method that scene controls (a button's click, say) may call by name.
template <class Owner, class Fn>
struct MethodDesc {
  std::string_view name;
  Fn Owner::*method;
};

template <class Owner, class Fn>
constexpr MethodDesc<Owner, Fn> Method(std::string_view name, Fn Owner::*method) {
  return {name, method};
}

/// A type describes itself with `static constexpr auto Fields()` returning a tuple of FieldDesc,
/// and optionally `static constexpr auto Methods()` returning a tuple of MethodDesc.
template <class T>
concept DescribesFields = requires {
  T::Fields();
};

template <class T>
concept DescribesMethods = requires {
  T::Methods();
};

/// Calls `fn(desc)` for each field that T describes, in declaration order.
template <class T, class Fn>
constexpr void ForEachField(Fn&& fn) {
  if constexpr (DescribesFields<T>) {
    std::apply([&](const auto&... desc) { (fn(desc), ...); }, T::Fields());
  }
}

}  // namespace rubble
