#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"
#include "platform/render/Material.h"

namespace rubble {

/// The primitive shapes objects are drawn with, each of unit size around the object's origin: a
/// ring is a flat band facing -z like the quad, broken in four so that its spin shows; an arrow
/// points down its y axis.
enum class PrimitiveShape : int { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Quad = 4, Ring = 5, Arrow = 6 };

/// Draws its object as a primitive shape with its own material; disabling the component hides it.
/// In scene files: "material": {"_BaseColor": [r, g, b], "_HColor": [r, g, b, a]}. `pattern` names
/// what the thing is made of, which the renderer draws over the base colour: "wood" (grain and
/// bevelled edges), "stone" (speckles and bevels), "glass" (a bright edge and a glint), "metal" (a
/// glint), "ground" (faint tiles), "face" (eyes and a mouth on the side facing -z), "spark" (a
/// flickering glow); empty or any other name, the plain colour. Markers that float over the play
/// set `castShadows` false: a shadow on the ground away from everything reads as a smudge.
class MeshRenderer : public Component {
 public:
  static constexpr std::string_view TypeName = "MeshRenderer";
  static constexpr bool kEngineComponent = true;

  PrimitiveShape shape = PrimitiveShape::Box;
  Material material;
  std::string pattern;
  bool castShadows = true;

  static constexpr auto Fields() {
    return std::tuple{Field("shape", &MeshRenderer::shape), Field("material", &MeshRenderer::material),
                      Field("pattern", &MeshRenderer::pattern), Field("castShadows", &MeshRenderer::castShadows)};
  }
};

}  // namespace rubble
