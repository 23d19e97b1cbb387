/*
 * Turns a name into its SurfacePattern by an exact, case-sensitive search of a short table; a new
 * named pattern needs a row there besides its enum value.
 */
#include "app/desktop/SurfacePattern.h"

#include <array>
#include <utility>

namespace rubble::desktop {

SurfacePattern SurfacePatternNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, SurfacePattern>, 7> kNames{{
      {"wood", SurfacePattern::Wood},
      {"stone", SurfacePattern::Stone},
      {"glass", SurfacePattern::Glass},
      {"metal", SurfacePattern::Metal},
      {"ground", SurfacePattern::Ground},
      {"face", SurfacePattern::Face},
      {"spark", SurfacePattern::Spark},
  }};
  for (auto [known, pattern] : kNames) {
    if (known == name) return pattern;
  }
  // Plain has no row, so its own name ends here as well.
  return SurfacePattern::Plain;
}

}  // namespace rubble::desktop
