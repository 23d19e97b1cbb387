/*
 * Turns a component class's compile-time description into a runtime TypeInfo. TypeOf builds it on
 * first use and keeps it, and both Register and AddComponent go through TypeOf, so they share one
 * object and one index per type. The stored functions take a plain Component& and cast it back to
 * T unchecked, so they must only be given a component of the type they were built for.
 */
#pragma once

#include <atomic>

// Builds a component type's TypeInfo from its own description. Include this where components are
// registered or added in code; game headers only need reflect/Describe.h.

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeInfo.h"

namespace rubble {

namespace detail {

// Finds each hook by asking whether the call compiles on a T, so inherited hooks count too, while
// one with another name, unsuitable parameters or no public access leaves its pointer null without
// a compile error. The lambdas capture nothing, which is what lets them convert to plain function
// pointers.
template <class T>
HookTable BuildHooks() {
  HookTable h;
  if constexpr (requires(T & t) { t.OnCreate(); }) h.onCreate = [](Component& c) { static_cast<T&>(c).OnCreate(); };
  if constexpr (requires(T & t) { t.OnEnabled(); }) h.onEnabled = [](Component& c) { static_cast<T&>(c).OnEnabled(); };
  if constexpr (requires(T & t) { t.OnDisabled(); }) {
    h.onDisabled = [](Component& c) { static_cast<T&>(c).OnDisabled(); };
  }
  if constexpr (requires(T & t) { t.OnStart(); }) h.onStart = [](Component& c) { static_cast<T&>(c).OnStart(); };
  if constexpr (requires(T & t) { t.OnFrame(); }) h.onFrame = [](Component& c) { static_cast<T&>(c).OnFrame(); };
  if constexpr (requires(T & t) { t.OnLateFrame(); }) {
    h.onLateFrame = [](Component& c) { static_cast<T&>(c).OnLateFrame(); };
  }
  if constexpr (requires(T & t) { t.OnPhysicsStep(); }) {
    h.onPhysicsStep = [](Component& c) { static_cast<T&>(c).OnPhysicsStep(); };
  }
  if constexpr (requires(T & t) { t.OnDestroyed(); }) {
    h.onDestroyed = [](Component& c) { static_cast<T&>(c).OnDestroyed(); };
  }
  if constexpr (requires(T & t, const Contact& k) { t.OnContactBegin(k); }) {
    h.onContactBegin = [](Component& c, const Contact& k) { static_cast<T&>(c).OnContactBegin(k); };
  }
  if constexpr (requires(T & t, const Contact& k) { t.OnContactEnd(k); }) {
    h.onContactEnd = [](Component& c, const Contact& k) { static_cast<T&>(c).OnContactEnd(k); };
  }
  if constexpr (requires(T & t, Collider & k) { t.OnTriggerEnter(k); }) {
    h.onTriggerEnter = [](Component& c, Collider& k) { static_cast<T&>(c).OnTriggerEnter(k); };
  }
  if constexpr (requires(T & t, Collider & k) { t.OnTriggerLeave(k); }) {
    h.onTriggerLeave = [](Component& c, Collider& k) { static_cast<T&>(c).OnTriggerLeave(k); };
  }
  return h;
}

template <class T, class Desc>
FieldInfo BuildField(const Desc& desc) {
  using V = typename Desc::ValueType;
  // The closures copy the member pointer, so they don't depend on how long desc lives.
  auto member = desc.member;
  FieldInfo f;
  f.name = desc.name;
  f.access = desc.access;
  f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
    FieldTraits<V>::Load(static_cast<T&>(c).*member, j, ctx);
  };
  f.dump = [member](const Component& c, const DumpContext& ctx) {
    return FieldTraits<V>::Dump(static_cast<const T&>(c).*member, ctx);
  };
  f.copy = [member](const Component& from, Component& to, const CloneMap& map) {
    CopyFieldValue(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
  };
  return f;
}

// The numbers are the positions in SceneArgument, so the two must change together. References and
// const are stripped first: a method taking const std::string& gets 4.
template <class A>
constexpr size_t ArgumentKind() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, int>) return 1;
  if constexpr (std::is_same_v<Plain, float>) return 2;
  if constexpr (std::is_same_v<Plain, bool>) return 3;
  if constexpr (std::is_same_v<Plain, std::string>) return 4;
}

template <class T, class Owner>
MethodInfo BuildMethod(std::string_view name, void (Owner::*fn)()) {
  return {name, 0, [fn](Component& c, const SceneArgument&) { (static_cast<T&>(c).*fn)(); }};
}

// std::get does not convert: the argument must already hold exactly this alternative, or
// std::bad_variant_access is thrown. An int 3 passed to a method that takes a float throws, for
// example.
template <class T, class Owner, class A>
MethodInfo BuildMethod(std::string_view name, void (Owner::*fn)(A)) {
  constexpr size_t kind = ArgumentKind<A>();
  static_assert(kind != 0, "scene calls pass an int, a float, a bool or a std::string");
  return {name, kind, [fn](Component& c, const SceneArgument& arg) { (static_cast<T&>(c).*fn)(std::get<kind>(arg)); }};
}

// Being inline, it has one counter for the whole program, and the atomic gives types built on
// different threads distinct numbers.
inline size_t NextTypeIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

template <class T>
TypeInfo BuildTypeInfo() {
  TypeInfo info;
  info.name = T::TypeName;
  info.index = NextTypeIndex();
  // Declaring the constant is enough; its value isn't read.
  info.engineComponent = requires {
    T::kEngineComponent;
  };
  info.create = [] { return std::unique_ptr<Component>(new T()); };
  ForEachField<T>([&](const auto& desc) { info.fields.push_back(BuildField<T>(desc)); });
  if constexpr (DescribesMethods<T>) {
    std::apply([&](const auto&... m) { (info.methods.push_back(BuildMethod<T>(m.name, m.method)), ...); },
               T::Methods());
  }
  info.hooks = BuildHooks<T>();
  return info;
}

}  // namespace detail

/// The one TypeInfo of component type T.
template <class T>
const TypeInfo& TypeOf() {
  // A function-local static is built once, even with concurrent first calls, and its address stays
  // fixed, so a registry can keep a pointer to it.
  static const TypeInfo info = detail::BuildTypeInfo<T>();
  return info;
}

template <class T>
void TypeRegistry::Register() {
  Add(TypeOf<T>());
}

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(AddComponent(TypeOf<T>()));
}

}  // namespace rubble
