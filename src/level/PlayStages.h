#pragma once

#include <cstdint>

namespace rubble {

// The level state keeps both as plain 32-bit integers: scenes set them by number, the state dump reports
// them by number, and any value outside the named ones is legal and simply matches no rule.
static_assert(sizeof(int) == sizeof(std::int32_t));

/// Values of `LevelManager::viewNum`: where the camera is in the course of a level and of a shot.
namespace CameraStage {
inline constexpr int LevelStart = 0;  ///< camera held at its start place
inline constexpr int Intro = 1;       ///< easing towards the picking view
inline constexpr int Picking = 2;     ///< waiting for the player to tap a projectile
inline constexpr int Aiming = 3;      ///< a projectile is held; dragging pulls and aims
inline constexpr int Launched = 4;    ///< the shot is in flight
inline constexpr int LastShot = 5;    ///< the chaser rides behind the last projectile
}  // namespace CameraStage

/// Values of `LevelManager::timeControl`: the time scale and physics step the level manager applies.
namespace TimeControl {
inline constexpr int Normal = 0;                  ///< one and a half times real speed
inline constexpr int LastShotSlowMotion = 1;      ///< while the last shot is chased
inline constexpr int ViewRotationSlowMotion = 2;  ///< while the player turns the structure
}  // namespace TimeControl

}  // namespace rubble
