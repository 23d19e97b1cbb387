#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// The primitive shapes objects are drawn with, each of unit size around the object's origin.
enum class PrimitiveShape : int { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Quad = 4 };

/// Draws its object as a primitive shape in a flat colour; disabling the component hides it.
class MeshRenderer : public Component {
 public:
  static constexpr std::string_view TypeName = "MeshRenderer";

  PrimitiveShape shape = PrimitiveShape::Box;
  Color color{1, 1, 1, 1};

  static constexpr auto Fields() {
    return std::tuple{Field("shape", &MeshRenderer::shape), Field("color", &MeshRenderer::color)};
  }
};

}  // namespace rubble
