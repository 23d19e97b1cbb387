#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rubble {

class World;

/// A scene object: a name, a tag, an active flag, a transform and its components. The engine owns
/// every scene object; game code holds Ref<GameObject> to keep one.
class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  /// Its own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every object above it: the state in which its components run.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Engine& GetEngine() const { return *engine_; }
  /// The world this object lives in, or nullptr for a template's or scene file's dormant copy.
  World* GetWorld() const { return world_; }
  /// Slash-separated names from the root of its tree down to it.
  std::string Path() const;

  /// Adds a component; on an object active in the scene its creation hook runs at once.
  /// (The typed form lives in reflect/TypeBuilder.h.)
  template <class T>
  T& AddComponent();
  Component& AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The first T on this object or below it, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The first T on this object or above it.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  void OnParentChanged();
  template <class T, class Fn>
  void VisitComponentsBelow(bool includeInactive, Fn&& fn) const;

  Engine* engine_;
  World* world_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool keptAlive_ = false;
  /// Its place in the world's list of objects, so that deleting it costs nothing to find.
  size_t worldSlot_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T, class Fn>
void GameObject::VisitComponentsBelow(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
  }
  for (Transform* child : transform_.Children())
    child->Owner().VisitComponentsBelow<T>(includeInactive, fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitComponentsBelow<T>(includeInactive, [&](T* t) {
    if (!found) found = t;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  VisitComponentsBelow<T>(includeInactive, [&](T* t) { found.push_back(t); });
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (T* c = t->Owner().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace rubble
