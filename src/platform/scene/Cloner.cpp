/*
 * Copies object trees in two passes. CopyObject first builds the objects, transforms and
 * components depth first, recording each original with its copy in a CloneMap and queuing a
 * CopyJob per component. CloneTrees then copies the described public fields, passing the map along
 * so that references can be redirected.
 */
#include "platform/scene/Cloner.h"

#include "platform/reflect/TypeInfo.h"

namespace rubble {
namespace {

struct CopyJob {
  const Component* from;
  Component* to;
};

GameObject& CopyObject(const GameObject& original, Transform* parent, ObjectTree& out, CloneMap& map,
                       std::vector<CopyJob>& jobs) {
  auto copy = std::make_unique<GameObject>(original.GetEngine(), original.Name());
  GameObject& c = *copy;
  // Added before its children are visited, so a tree's root always precedes its descendants;
  // Engine::Instantiate relies on this.
  out.push_back(std::move(copy));
  c.SetTag(original.Tag());
  c.SetActive(original.ActiveSelf());
  Transform& t = c.GetTransform();
  if (parent) t.SetParent(parent, false);
  const Transform& o = original.GetTransform();
  t.SetLocalPosition(o.LocalPosition());
  t.SetLocalRotation(o.LocalRotation());
  t.SetLocalScale(o.LocalScale());
  map.Add(original, c);
  for (const auto& component : original.Components()) {
    Component& added = c.AddComponent(component->Type());
    added.SetEnabled(component->Enabled());
    map.Add(*component, added);
    jobs.push_back({component.get(), &added});
  }
  for (Transform* child : o.Children())
    CopyObject(child->Owner(), &t, out, map, jobs);
  return c;
}

}  // namespace

ObjectTree Cloner::CloneTree(const GameObject& root) {
  return CloneTrees({&root});
}

ObjectTree Cloner::CloneTrees(const std::vector<const GameObject*>& roots) {
  ObjectTree out;
  CloneMap map;
  std::vector<CopyJob> jobs;
  for (const GameObject* root : roots)
    CopyObject(*root, nullptr, out, map, jobs);
  // Fields last, once every copy exists for references to land on.
  for (const CopyJob& job : jobs) {
    for (const FieldInfo& field : job.from->Type().fields) {
      // Non-public fields are skipped and keep whatever AddComponent gave them.
      if (field.access == Access::Public) field.copy(*job.from, *job.to, map);
    }
  }
  return out;
}

}  // namespace rubble
