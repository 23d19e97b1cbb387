/*
 * Chooses at compile time how each field type moves between JSON and memory. Specialisations for
 * whole families of types (integers, enums, references, vectors, described structs) pass their
 * inner values on to the traits of those values' types, so nested data loads, dumps and clones by
 * recursion. Load reports bad content through the context, whose Fail does not return, so the code
 * after a check may assume that it passed. Types that may hold references define Copy, and
 * CopyFieldValue uses plain assignment for the rest.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/io/QuotedText.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Contexts.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/render/Material.h"

namespace rubble {

/// How one field type reads from scene JSON, writes to a state dump and copies into a clone.
/// Specialise it to let components describe fields of a new type.
template <class T>
struct FieldTraits;

namespace detail {

// Whole numbers pass as well, so content may write 1 for 1.0.
inline float ReadFloat(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()));
  return j.get<float>();
}

inline nlohmann::json FloatArray(std::initializer_list<float> values) {
  nlohmann::json a = nlohmann::json::array();
  for (float v : values)
    a.push_back(v);
  return a;
}

// Both bounds are inclusive, and equal bounds give the shorter message: 3 and 4 ask for "3 to 4
// numbers", 3 and 3 for "3 numbers". Only the count is checked here; ReadFloat checks each element
// as it is read.
inline void ExpectArray(const nlohmann::json& j, size_t minSize, size_t maxSize, LoadContext& ctx) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) {
    ctx.Fail(minSize == maxSize
                 ? "expected an array of " + std::to_string(minSize) + " numbers"
                 : "expected an array of " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " numbers");
  }
}

}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void Load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
    // Numbers do not stand in for booleans: 0 and 1 are refused.
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + std::string(j.type_name()));
    out = j.get<bool>();
  }
  static nlohmann::json Dump(bool v, const DumpContext&) { return v; }
};

// C++ counts bool as an integral type, so it is excluded here and left to its own specialisation.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> {
  static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
    // The test is on how the JSON stores the number, so 3.0 is refused although its value is
    // whole.
    if (!j.is_number_integer()) ctx.Fail("expected a whole number, got " + j.dump());
    // The parser stores whole numbers without a minus sign as unsigned and negative ones as
    // signed. Each is compared in its own 64-bit type before it is narrowed, since narrowing first
    // would wrap: for a uint8_t, 300 is above 255 and -1 is below 0, so both fail instead of
    // becoming 44 and 255.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max())
                               : (j.get<int64_t>() < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                                  j.get<int64_t>() > static_cast<int64_t>(std::numeric_limits<T>::max()))) {
      ctx.Fail("whole number out of range: " + j.dump());
    }
    out = j.get<T>();
  }
  static nlohmann::json Dump(T v, const DumpContext&) { return v; }
};

template <std::floating_point T>
struct FieldTraits<T> {
  static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) { out = detail::ReadFloat(j, ctx); }
  static nlohmann::json Dump(T v, const DumpContext&) {
    // JSON has no infinity or NaN, so they dump as null, which Load does not accept as a number.
    if (!std::isfinite(v)) return nullptr;
    return v;
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  using Underlying = std::underlying_type_t<E>;
  // Enums are written as their underlying number, not by name, so renumbering the enumerators
  // changes what existing content means. The range check is the underlying type's own.
  static void Load(E& out, const nlohmann::json& j, LoadContext& ctx) {
    Underlying raw{};
    FieldTraits<Underlying>::Load(raw, j, ctx);
    out = static_cast<E>(raw);
  }
  static nlohmann::json Dump(E v, const DumpContext&) { return static_cast<Underlying>(v); }
};

template <>
struct FieldTraits<std::string> {
  static void Load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected text, got " + std::string(j.type_name()));
    out = j.get<std::string>();
  }
  static nlohmann::json Dump(const std::string& v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<Vector2> {
  static void Load(Vector2& out, const nlohmann::json& j, LoadContext& ctx) {
    detail::ExpectArray(j, 2, 2, ctx);
    out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx)};
  }
  static nlohmann::json Dump(Vector2 v, const DumpContext&) { return detail::FloatArray({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
  static void Load(Vector3& out, const nlohmann::json& j, LoadContext& ctx) {
    detail::ExpectArray(j, 3, 3, ctx);
    out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx), detail::ReadFloat(j[2], ctx)};
  }
  static nlohmann::json Dump(Vector3 v, const DumpContext&) { return detail::FloatArray({v.x, v.y, v.z}); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
  static void Load(Quaternion& out, const nlohmann::json& j, LoadContext& ctx) {
    Vector3 euler;
    FieldTraits<Vector3>::Load(euler, j, ctx);
    out = Quaternion::Euler(euler);
  }
  // The angles are worked out from the quaternion, so they can differ from those in the content
  // and still mean the same rotation.
  static nlohmann::json Dump(Quaternion q, const DumpContext& ctx) {
    return FieldTraits<Vector3>::Dump(q.EulerAngles(), ctx);
  }
};

/// Colours are [r, g, b] or [r, g, b, a] with channels in 0..1.
template <>
struct FieldTraits<Color> {
  static void Load(Color& out, const nlohmann::json& j, LoadContext& ctx) {
    detail::ExpectArray(j, 3, 4, ctx);
    // Without a fourth channel the colour is opaque: [1, 0.5, 0] loads with alpha 1. Dump writes
    // all four channels.
    out = {detail::ReadFloat(j[0], ctx), detail::ReadFloat(j[1], ctx), detail::ReadFloat(j[2], ctx),
           j.size() == 4 ? detail::ReadFloat(j[3], ctx) : 1.0f};
  }
  static nlohmann::json Dump(Color c, const DumpContext&) { return detail::FloatArray({c.r, c.g, c.b, c.a}); }
};

/// References to objects: {"object": "Path/In/This/Document"}, {"template": "templates/x.json"}
/// or null. A reference to a component names its object; the component is the first of the
/// field's kind on it, or the one that "index" counts to from 0.
template <class T>
struct FieldTraits<Ref<T>> {
  // Null clears the reference. Otherwise the object is resolved first and, for a component field,
  // the component is then picked from that object's components of type T.
  static void Load(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<GameObject>(ctx.ResolveObject(j));
    } else {
      // "index" picks among several components of the field's kind on one object.
      nlohmann::json objectRef = j;
      size_t index = 0;
      if (j.is_object() && j.contains("index")) {
        // Negative and fractional numbers are refused here, before the conversion to size_t.
        if (!j["index"].is_number_unsigned()) ctx.Fail("\"index\" counts components from 0");
        index = j["index"].get<size_t>();
        // The loader gets the reference without "index", which has a meaning only here.
        objectRef.erase("index");
      }
      std::vector<T*> components = ctx.ResolveObject(objectRef).template GetComponents<T>();
      // With two matching components, indices 0 and 1 are valid and 2 fails with "number 2" in the
      // message; a failing index 0 leaves the number out.
      if (index >= components.size()) {
        ctx.Fail("the object " + objectRef.dump() + " has no " + std::string(T::TypeName) +
                 (index ? " number " + std::to_string(index) : ""));
      }
      out = Ref<T>(components[index]);
    }
  }
  // A reference whose target is gone dumps as null. One to a component gives only the name of the
  // object that owns it.
  static nlohmann::json Dump(const Ref<T>& ref, const DumpContext& ctx) {
    T* target = ref.Get();
    if (!target) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return ctx.NameOf(*target);
    } else {
      return ctx.NameOf(target->Owner());
    }
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = map.Remap(from); }
};

/// Copies one field into a clone: references are pointed into the clone, other values assigned.
template <class T>
void CopyFieldValue(const T& from, T& to, const CloneMap& map) {
  // The test is made at compile time for each T. A type whose traits have no Copy, or that has no
  // traits at all, fails it quietly and is assigned, so a new type that holds references needs a
  // Copy or its clones keep pointing at the originals.
  if constexpr (requires { FieldTraits<T>::Copy(from, to, map); }) {
    FieldTraits<T>::Copy(from, to, map);
  } else {
    to = from;
  }
}

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Load(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + std::string(j.type_name()));
    // Every element starts from T{}, not from what the vector held before: a struct element leaves
    // fields that its JSON omits untouched, and old values would show through there.
    out.assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i)
      FieldTraits<T>::Load(out[i], j[i], ctx);
  }
  static nlohmann::json Dump(const std::vector<T>& v, const DumpContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& item : v)
      a.push_back(FieldTraits<T>::Dump(item, ctx));
    return a;
  }
  // Goes element by element so that references inside the elements are remapped too; assigning the
  // whole vector would keep them on the originals.
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
      CopyFieldValue(from[i], to[i], map);
  }
};

}  // namespace rubble

#include "platform/reflect/SceneCall.h"

namespace rubble {

/// Materials are objects of colour properties: {"_BaseColor": [1, 0.5, 0], "_HColor": [1, 1, 1, 0.4]}.
template <>
struct FieldTraits<Material> {
  static void Load(Material& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Dump(const Material& material, const DumpContext& ctx);
};

/// A plain struct that describes its fields is an object of those fields; members it lacks are
/// refused, and fields without a member keep their defaults.
template <class S>
requires(DescribesFields<S> && !std::is_base_of_v<Component, S>) struct FieldTraits<S> {
  // Walks the JSON members, not the fields, which is how an unknown member is noticed. Fields that
  // no member names are never written, so they keep whatever `out` came with.
  static void Load(S& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, got " + std::string(j.type_name()));
    for (const auto& item : j.items()) {
      // Named copies rather than a structured binding: older clang cannot capture those in a lambda.
      const std::string& key = item.key();
      const nlohmann::json& value = item.value();
      bool known = false;
      // The fields differ in type, so no runtime lookup could return one. The lambda is
      // instantiated for each descriptor instead, and the one whose name matches loads with its
      // own field's traits.
      ForEachField<S>([&](const auto& desc) {
        // This leaves only the lambda; the walk goes on to the next field.
        if (desc.name != key) return;
        known = true;
        FieldTraits<typename std::remove_cvref_t<decltype(desc)>::ValueType>::Load(out.*(desc.member), value, ctx);
      });
      if (!known) ctx.Fail("unknown member " + Quoted(key));
    }
  }
  static nlohmann::json Dump(const S& value, const DumpContext& ctx) {
    nlohmann::json out = nlohmann::json::object();
    ForEachField<S>([&](const auto& desc) {
      out[std::string(desc.name)] =
          FieldTraits<typename std::remove_cvref_t<decltype(desc)>::ValueType>::Dump(value.*(desc.member), ctx);
    });
    return out;
  }
  // Only described fields are copied: a member left out of Fields() keeps the value it has in the
  // clone.
  static void Copy(const S& from, S& to, const CloneMap& map) {
    ForEachField<S>([&](const auto& desc) { CopyFieldValue(from.*(desc.member), to.*(desc.member), map); });
  }
};

template <>
struct FieldTraits<SceneCall> {
  static void Load(SceneCall& out, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Dump(const SceneCall& call, const DumpContext& ctx);
  // The whole call is assigned first, then its target alone is redirected into the clone. The
  // method belongs to the component's type, so original and copy share it, and a target outside
  // the cloned tree stays as it was.
  static void Copy(const SceneCall& from, SceneCall& to, const CloneMap& map) {
    to = from;
    to.target = map.Remap(from.target);
  }
};

}  // namespace rubble
