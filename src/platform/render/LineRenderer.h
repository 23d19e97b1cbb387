/*
 * Holds the points, width and colour of a line as plain data. SetPositionCount sizes the list, and
 * SetPosition then fills existing slots without growing it.
 */
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// A line through points in world space, drawn as a flat strip facing the camera.
class LineRenderer : public Component {
 public:
  static constexpr std::string_view TypeName = "LineRenderer";
  static constexpr bool kEngineComponent = true;

  std::vector<Vector3> positions;
  float width = 0.1f;
  Color color{1, 1, 1, 1};

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // A negative count empties the line; growing it keeps the existing points.
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
  // An index outside the list throws std::out_of_range, negative ones included, since they become
  // huge when cast to size_t.
  Vector3 GetPosition(int index) const { return positions.at(static_cast<size_t>(index)); }
  void SetPosition(int index, Vector3 p) { positions.at(static_cast<size_t>(index)) = p; }
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

  static constexpr auto Fields() {
    return std::tuple{Field("positions", &LineRenderer::positions), Field("width", &LineRenderer::width),
                      Field("color", &LineRenderer::color)};
  }
};

}  // namespace rubble
