/*
 * Loads and dumps scene calls and materials. A call is resolved in stages: the shape of its JSON,
 * the object, the component by type name, the method, and last the argument, whose type the method
 * dictates. A stage that finds nothing reports it through the context, which throws, so later
 * stages can rely on earlier ones.
 */
#include "platform/reflect/FieldTraits.h"

#include "platform/io/QuotedText.h"

namespace rubble {
namespace {

// Kind 0 takes no argument, 1 an int, 2 a float, 3 a bool, and other kinds are read as text. The
// pointer is null only when the call has no "argument" member; an explicit JSON null counts as
// given.
SceneArgument ReadArgument(size_t kind, const nlohmann::json* j, LoadContext& ctx) {
  if (kind == 0) {
    if (j) ctx.Fail("the method takes no argument");
    return {};
  }
  if (!j) ctx.Fail("the method needs an \"argument\"");
  switch (kind) {
    case 1: {
      int v = 0;
      FieldTraits<int>::Load(v, *j, ctx);
      return v;
    }
    case 2: {
      float v = 0;
      FieldTraits<float>::Load(v, *j, ctx);
      return v;
    }
    case 3: {
      bool v = false;
      FieldTraits<bool>::Load(v, *j, ctx);
      return v;
    }
    default: {
      std::string v;
      FieldTraits<std::string>::Load(v, *j, ctx);
      return v;
    }
  }
}

}  // namespace

void FieldTraits<SceneCall>::Load(SceneCall& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("object") || !j.contains("component") || !j.contains("method") ||
      !j["component"].is_string() || !j["method"].is_string()) {
    ctx.Fail("expected a call: {\"object\": ..., \"component\": ..., \"method\": ...}");
  }
  // A misspelt member, such as "arguments", is an error here instead of being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "object" && key != "component" && key != "method" && key != "argument") {
      ctx.Fail("unknown member " + Quoted(key) + " in a call");
    }
  }
  // Wraps the bare path again in the reference form that ResolveObject reads.
  GameObject& object = ctx.ResolveObject(nlohmann::json{{"object", j["object"]}});
  std::string typeName = j["component"].get<std::string>();
  std::string methodName = j["method"].get<std::string>();
  Component* target = nullptr;
  // The type name must match exactly, and the first such component wins.
  for (const auto& c : object.Components()) {
    if (c->Type().name == typeName) {
      target = c.get();
      break;
    }
  }
  if (!target) ctx.Fail("the object " + j["object"].dump() + " has no " + typeName);
  const MethodInfo* method = target->Type().FindMethod(methodName);
  if (!method) ctx.Fail(Quoted(typeName) + " has no method " + Quoted(methodName) + " that scenes may call");
  out.target = Ref<Component>(target);
  out.method = method;
  out.argument = ReadArgument(method->argumentKind, j.contains("argument") ? &j["argument"] : nullptr, ctx);
}

void FieldTraits<Material>::Load(Material& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a material: {\"_BaseColor\": [r, g, b], ...}");
  // Starting afresh drops colours that the material held before and the JSON does not name.
  out = Material{};
  for (const auto& [property, value] : j.items()) {
    Color color;
    FieldTraits<Color>::Load(color, value, ctx);
    out.SetColor(property, color);
  }
}

nlohmann::json FieldTraits<Material>::Dump(const Material& material, const DumpContext& ctx) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [property, color] : material.Colors())
    out[property] = FieldTraits<Color>::Dump(color, ctx);
  return out;
}

nlohmann::json FieldTraits<SceneCall>::Dump(const SceneCall& call, const DumpContext& ctx) {
  Component* target = call.target.Get();
  if (!target || !call.method) return nullptr;
  return {{"object", ctx.NameOf(target->Owner())},
          {"component", std::string(target->Type().name)},
          {"method", std::string(call.method->name)}};
}

}  // namespace rubble
