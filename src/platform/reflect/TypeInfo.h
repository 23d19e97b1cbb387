#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/reflect/Describe.h"

namespace rubble {

class Component;
class Collider;
struct Contact;
class LoadContext;
class DumpContext;
class CloneMap;

/// The argument a scene control passes to a method it calls: none, or one plain value.
using SceneArgument = std::variant<std::monostate, int, float, bool, std::string>;

/// One described field, type-erased: what loading, cloning and dumping need to know.
struct FieldInfo {
  std::string_view name;
  Access access = Access::Public;
  /// Sets the field from its JSON in a scene file; throws ContentError on a bad value.
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<nlohmann::json(const Component&, const DumpContext&)> dump;
  /// Copies the field from one component to its clone, pointing references into the clone.
  std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
};

/// One method that scene controls may call by name.
struct MethodInfo {
  std::string_view name;
  /// The argument kind the method takes (the index of the SceneArgument alternative).
  size_t argumentKind = 0;
  std::function<void(Component&, const SceneArgument&)> invoke;
};

/// The hooks a component type declares, as plain function pointers (null when not declared).
struct HookTable {
  void (*onCreate)(Component&) = nullptr;
  void (*onEnabled)(Component&) = nullptr;
  void (*onDisabled)(Component&) = nullptr;
  void (*onStart)(Component&) = nullptr;
  void (*onFrame)(Component&) = nullptr;
  void (*onLateFrame)(Component&) = nullptr;
  void (*onPhysicsStep)(Component&) = nullptr;
  void (*onDestroyed)(Component&) = nullptr;
  void (*onContactBegin)(Component&, const Contact&) = nullptr;
  void (*onContactEnd)(Component&, const Contact&) = nullptr;
  void (*onTriggerEnter)(Component&, Collider&) = nullptr;
  void (*onTriggerLeave)(Component&, Collider&) = nullptr;
};

/// Everything the engine knows about one component type, built once from the type's own
/// description (see TypeInfo::Of in reflect/TypeBuilder.h).
class TypeInfo {
 public:
  std::string_view name;
  /// One of the engine's own kinds (bodies, colliders, renderers...) rather than the game's.
  bool engineComponent = false;
  /// The types are numbered from 0 in the order they are built: a cheap key for a table by type.
  size_t index = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  HookTable hooks;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

/// Component types by the name that scene files use.
class TypeRegistry {
 public:
  template <class T>
  void Register();
  void Add(const TypeInfo& type);
  /// The type of this name, or nullptr.
  const TypeInfo* Find(std::string_view name) const;
  std::vector<std::string_view> Names() const;

 private:
  std::vector<const TypeInfo*> types_;
};

}  // namespace rubble
