#pragma once

#include <nlohmann/json.hpp>

namespace rubble {

class Engine;
class Component;

/// Every described field of a live component, private ones included, as JSON. References read
/// as the referenced object's path, a template's name, or null.
nlohmann::ordered_json DumpComponent(const Component& component);

/// The state a run leaves behind: frame, scene, the level manager and the records.
nlohmann::ordered_json DumpGameState(Engine& engine);

}  // namespace rubble
