#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// A call that content binds to a control: a described method of a component in the same scene,
/// with an optional plain argument. In scene files:
///   {"object": "Canvas/Next", "component": "LevelEndButtons", "method": "ButtonPressed"}
/// with "argument": a number, truth value or text when the method takes one.
struct SceneCall {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  SceneArgument argument;

  /// Calls the method; a call whose component has been destroyed does nothing.
  void Invoke() const;
};

}  // namespace rubble
