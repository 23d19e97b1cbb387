#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// The strip that marks how far the player has come in the current world of ten levels (the worlds
/// of the level map); the current level's marker is lit too.
class WorldProgress : public Component {
 public:
  static constexpr std::string_view TypeName = "WorldProgress";

  /// One marker per level of a world, in level order, inactive until lit.
  std::vector<Ref<GameObject>> complete;
  /// Markers of the current group, hidden at the start.
  std::vector<Ref<GameObject>> currentWorld;
  /// Markers of the next group, hidden at the start; at least as many as currentWorld.
  std::vector<Ref<GameObject>> nextWorld;

  void OnStart();

  /// Levels in a world, as the level map groups them.
  static constexpr int LevelsPerWorld = 10;

  /// How many markers the scene with this build index lights: 0 for the splash, else its place
  /// in its world (levels 1 to 10 give 1 to 10, level 11 gives 1).
  static int MarkerCount(int buildIndex);

  static constexpr auto Fields() {
    return std::tuple{Field("complete", &WorldProgress::complete), Field("currentWorld", &WorldProgress::currentWorld),
                      Field("nextWorld", &WorldProgress::nextWorld)};
  }
};

}  // namespace rubble
