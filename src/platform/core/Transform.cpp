/*
 * Stores each pose relative to the parent and works out world values by recursing up the chain.
 * The world setters convert into the parent's space and go through the local setters. Changes to
 * pose or parent reach Touch, which stamps the whole subtree, and changes of parent are also
 * reported to the owner object so that its activity can follow.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/core/GameObject.h"

namespace rubble {
namespace {

// A zero divisor gives 0 instead of infinity: (4, 6, 1) by (2, 0, 1) gives (2, 0, 1).
Vector3 DivideSafely(Vector3 v, Vector3 by) {
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, by.x), div(v.y, by.y), div(v.z, by.z)};
}

}  // namespace

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    // Each round takes one name off the front, so "Model/Head" looks for "Model", then for "Head"
    // below it. Only the first child with a matching name is followed, and an empty path gives
    // this transform itself.
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = std::find_if(current->children_.begin(), current->children_.end(),
                           [&](Transform* c) { return c->Owner().Name() == part; });
    if (it == current->children_.end()) return nullptr;
    current = *it;
  }
  return const_cast<Transform*>(current);
}

// The walk begins at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool worldStays) {
  // A parent from below this transform is refused without effect: the loop it would make would
  // leave walks towards the root without an end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
  if (!worldStays) {
    Relink(parent);
    Touch();
    owner_->OnParentChanged();
    return;
  }
  // Read before relinking, since these getters go through the current parent.
  Vector3 p = Position();
  Quaternion q = Rotation();
  Vector3 s = LossyScale();
  Relink(parent);
  // A world scale of 6 under a parent of world scale 2 becomes a local 3. Under a parent scaled to
  // 0 it becomes 0.
  localScale_ = parent_ ? DivideSafely(s, parent_->LossyScale()) : s;
  SetPositionAndRotation(p, q);
  Touch();
  owner_->OnParentChanged();
}

void Transform::Relink(Transform* parent) {
  if (parent_) {
    // Searched from the back: the last child added is the one most often taken away again.
    std::vector<Transform*>& siblings = parent_->children_;
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base lies one past its element, so it is advanced first to make the
    // base land on the element to erase.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

void Transform::DetachChildren() {
  // The list is emptied and all links are cut before the first OnParentChanged, so that hooks it
  // sets off see every child already at the root.
  std::vector<Transform*> children;
  children.swap(children_);
  for (Transform* child : children) {
    child->parent_ = nullptr;
    child->Touch();
  }
  for (Transform* child : children)
    child->owner_->OnParentChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.Normalized();
  Touch();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then offset: with position (1, 0, 0), scale 2 and no rotation, (3, 0, 0)
  // becomes (7, 0, 0).
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes the steps in reverse, outermost parent first: (7, 0, 0) less the offset 1, divided by
  // 2, is (3, 0, 0) again.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return DivideSafely(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Rotate(Vector3 eulerDegrees, bool selfSpace) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (selfSpace) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Translate(Vector3 delta, bool selfSpace) {
  SetPosition(Position() + (selfSpace ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 direction = target - Position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation is left
  // alone.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, up));
}

void Transform::Touch() {
  // One counter for every transform: a change gets a stamp higher than any a reader has seen
  // before. It is handed down to everything below at once, since poses are read far more often
  // than they change (thousands of resting blocks are looked at every step): a reader then reads
  // one stamp instead of walking up the parents.
  static uint64_t lastStamp = 0;
  HandDown(++lastStamp);
}

void Transform::HandDown(uint64_t stamp) {
  stamp_ = stamp;
  for (Transform* child : children_)
    child->HandDown(stamp);
}

}  // namespace rubble
