#pragma once

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/core/Object.h"

namespace rubble {

/// A non-owning reference to a scene object or component. It reads as none once its target has
/// been destroyed (at the end of the frame that asked for it, or by a scene load), so it can be
/// kept in fields and statics without ever dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? target->Id() : ObjectId{}) {}
  Ref(T& target) : id_(target.Id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}

  /// The target, or nullptr when unset or destroyed.
  T* Get() const {
    // Checked here rather than on the class, so that a component can hold a Ref to a type that
    // is only declared at that point (its own, or a neighbour's).
    static_assert(std::is_base_of_v<Object, T>, "Ref points at scene objects and components");
    return static_cast<T*>(Object::Lookup(id_));
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  /// True when both name the same object, alive or not.
  bool operator==(const Ref& other) const { return id_ == other.id_; }

 private:
  T& Checked() const {
    T* target = Get();
    if (!target) {
      // Reaching through a reference that reads as none is a bug in the caller: stop at once
      // rather than touch freed memory.
      std::fputs("fatal: dereferenced a reference whose object is unset or destroyed\n", stderr);
      std::abort();
    }
    return *target;
  }

  ObjectId id_;
};

}  // namespace rubble
