/*
 * Copies the engine's touch list, so later frames don't change the result.
 */
#include "platform/input/InputHelper.h"

#include "platform/runtime/Engine.h"

namespace rubble {

std::vector<Touch> InputHelper::GetTouches() { return Engine::Current().GetInput().Touches(); }

}  // namespace rubble
