/*
 * Builds up and takes down a scene object, and reports changes of tag, activity, parent and
 * components to its world if it has one. Without a world the same calls just update the object's
 * own state and no hooks run.
 */
#include "platform/core/GameObject.h"

#include <utility>

#include "platform/core/World.h"
#include "platform/reflect/TypeInfo.h"

namespace rubble {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first, while their object still exists for any reference they check.
  components_.clear();
  Transform* parent = transform_.Parent();
  if (parent) {
    // Detach without hooks: the whole tree is being deleted by its owner.
    transform_.SetParent(nullptr, false);
  }
  transform_.DetachChildren();
}

void GameObject::SetTag(std::string tag) {
  // The old tag is kept because losing the main camera tag matters to the world as much as gaining
  // it.
  std::string was = std::exchange(tag_, std::move(tag));
  if (world_) world_->OnTagChanged(was, tag_);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (world_) {
    world_->RefreshActivation(*this);
  } else {
    // Only this object's flag is worked out here; objects below it keep theirs.
    Transform* parent = transform_.Parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
  }
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.Parent(); t; t = t->Parent())
    path = t->Owner().Name() + "/" + path;
  return path;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Component> component = type.create();
  Component& c = *component;
  // Owner, type and place in the list are set before the world hears of it, since OnComponentAdded
  // may run the creation hook at once.
  c.owner_ = this;
  c.type_ = &type;
  components_.push_back(std::move(component));
  if (world_) world_->OnComponentAdded(c);
  return c;
}

void GameObject::OnParentChanged() {
  if (world_) world_->RefreshActivation(*this);
}

}  // namespace rubble
