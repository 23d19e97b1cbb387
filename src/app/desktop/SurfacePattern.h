#pragma once

#include <string_view>

namespace rubble::desktop {

/// What a drawn shape is made of, as the lit shaders know it: each value is the number the
/// shaders' Surface() tests for, so the two change together.
enum class SurfacePattern : int {
  Plain = 0,
  Wood = 1,
  Stone = 2,
  Glass = 3,
  Metal = 4,
  Ground = 5,
  Face = 6,
  Spark = 7
};

/// The pattern a MeshRenderer's `pattern` names; Plain for an empty or unknown name.
SurfacePattern SurfacePatternNamed(std::string_view name);

}  // namespace rubble::desktop
