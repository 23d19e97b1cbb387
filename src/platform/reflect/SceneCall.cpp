/*
 * Invokes a bound scene call, skipping one with no live target or no method.
 */
#include "platform/reflect/SceneCall.h"

namespace rubble {

void SceneCall::Invoke() const {
  if (Component* c = target.Get(); c && method) method->invoke(*c, argument);
}

}  // namespace rubble
