#pragma once

#include <cstdint>

namespace rubble {

/// Names one scene object or component for as long as it lives. Index 0 is none, so that a
/// value-initialised id is a null reference; a slot's generation rises each time it is freed, so an
/// id kept past its object's destruction never matches again.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

/// Base of everything a reference can point at: scene objects and their components. Every
/// instance holds a slot in one registry for the whole process, so references can check that
/// their target is still alive without owning it.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  /// The live object with this id, or nullptr once it has been destroyed.
  static Object* Lookup(ObjectId id);

 private:
  ObjectId id_;
};

}  // namespace rubble
