#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

namespace rubble {

/// A renderer's look: named colour properties such as "_BaseColor" (the main colour) and
/// "_HColor" (the highlight, drawn as a rim). Each renderer holds its own copy.
class Material {
 public:
  /// The colour of a property, or white when the material lacks it.
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  bool HasProperty(std::string_view property) const;
  const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }

  bool operator==(const Material&) const = default;

 private:
  std::vector<std::pair<std::string, Color>> colors_;
};

}  // namespace rubble
