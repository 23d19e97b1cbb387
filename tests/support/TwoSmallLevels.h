#pragma once

#include "support/SceneFixture.h"

namespace rubble::testing {

/// Writes into `content` two small levels on the game's own templates, after a splash with the
/// services: two projectiles each, and the base launch speed pinned so that a shot without a pull
/// comes down on level 1's structure; level 2 has the same structure far to the side, out of reach
/// of every shot.
void WriteTwoSmallLevels(const TempFolder& content);

}  // namespace rubble::testing
