#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"

namespace rubble {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
class Sequence;

/// Base of every behaviour on a scene object. A component type opts into the engine's hooks by
/// declaring any of these member functions; the engine calls only those it declares:
///   OnCreate()        once, when its object is first active in the scene
///   OnEnabled()       each time it becomes active and enabled
///   OnDisabled()      each time it stops being active and enabled
///   OnStart()         once, before its first frame update
///   OnFrame()         every frame
///   OnLateFrame()     every frame, after all frame updates and timed sequences
///   OnPhysicsStep()   every physics step
///   OnContactBegin(const Contact&), OnContactEnd(const Contact&)
///   OnTriggerEnter(Collider&), OnTriggerLeave(Collider&)
///   OnDestroyed()     when destroyed, if it was ever created
/// A component type also declares `static constexpr std::string_view TypeName`, the name scene
/// files use, and may describe its fields and methods (see reflect/Describe.h).
class Component : public Object {
 public:
  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const TypeInfo& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object that is active in the scene: the state in which hooks run.
  bool IsActiveAndEnabled() const;
  /// Counts up as components join the world: the order in which the world's lists and searches
  /// hold them.
  uint64_t JoinOrder() const { return joinOrder_; }

  /// Starts a timed sequence owned by this component. It runs at once up to its first wait, and
  /// ends early when this component's object is deactivated or destroyed.
  void StartSequence(Sequence sequence);
  /// Ends every timed sequence this component owns.
  void StopAllSequences();

 protected:
  Component() = default;

 private:
  friend class World;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  /// When it joined the world, counted across the run: hook passes run components in this order.
  uint64_t joinOrder_ = 0;
  /// Its place in the world's list of components, so that leaving it costs nothing to find.
  size_t worldSlot_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledHookDone_ = false;
};

}  // namespace rubble
