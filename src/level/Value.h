#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/reflect/Describe.h"

namespace rubble {

/// The points an object is worth: blocks and enemies score it, and the level's full score sums it.
class Value : public Component {
 public:
  static constexpr std::string_view TypeName = "Value";

  int value = 100;

  static constexpr auto Fields() { return std::tuple{Field("value", &Value::value)}; }
};

}  // namespace rubble
