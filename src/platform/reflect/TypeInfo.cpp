/*
 * Looks up fields, methods and component types by exact name with linear searches, giving nullptr
 * when nothing matches. The registry stores pointers, not copies, so a TypeInfo must outlive it.
 */
#include "platform/reflect/TypeInfo.h"

#include <algorithm>

namespace rubble {

// The result points into the vector, so it holds only while fields isn't changed.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
  return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  auto it = std::find_if(methods.begin(), methods.end(), [&](const MethodInfo& m) { return m.name == methodName; });
  return it == methods.end() ? nullptr : &*it;
}

// The first type registered under a name wins; adding it again changes nothing.
void TypeRegistry::Add(const TypeInfo& type) {
  if (!Find(type.name)) types_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = std::find_if(types_.begin(), types_.end(), [&](const TypeInfo* t) { return t->name == name; });
  return it == types_.end() ? nullptr : *it;
}

std::vector<std::string_view> TypeRegistry::Names() const {
  std::vector<std::string_view> names;
  for (const TypeInfo* t : types_)
    names.push_back(t->name);
  return names;
}

}  // namespace rubble
