#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Describe.h"

namespace rubble {

class GameObject;

/// Keeps its object at the midpoint of two others (on the centre line when lockX is set) and
/// ends the level as failed once that point has fallen out of the world.
class PositionChaser : public Component {
 public:
  static constexpr std::string_view TypeName = "PositionChaser";

  /// The two objects to stay between; with fewer, the chaser stays where it is.
  std::vector<Ref<GameObject>> obj;
  bool lockX = false;

  void OnLateFrame();

  static constexpr auto Fields() {
    return std::tuple{Field("obj", &PositionChaser::obj), Field("lockX", &PositionChaser::lockX)};
  }
};

}  // namespace rubble
