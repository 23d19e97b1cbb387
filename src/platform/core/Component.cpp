/*
 * Passes a component's requests to its owner object and, through it, to the world. On an object
 * with no world, SetEnabled changes just the flag and the sequence calls do nothing.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace rubble {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

Engine& Component::GetEngine() const {
  return owner_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed before the world is told, because OnEnabledChanged reads the flag to choose between
  // the enabled and disabled hooks.
  enabled_ = enabled;
  if (World* world = owner_->GetWorld()) world->OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_->ActiveInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
  if (World* world = owner_->GetWorld()) world->StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
  if (World* world = owner_->GetWorld()) world->StopSequences(*this);
}

}  // namespace rubble
