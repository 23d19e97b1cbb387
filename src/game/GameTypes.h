#pragma once

#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// Every component type that scene files may name.
const TypeRegistry& GameTypes();

/// Puts every service's static state back as a fresh start of the app has it, so that several
/// runs can share one process (the tests).
void ResetGameRun();

}  // namespace rubble
