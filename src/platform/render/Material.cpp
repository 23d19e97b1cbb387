/*
 * Keeps named colours in a small list searched linearly by exact name.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace rubble {

Color Material::GetColor(std::string_view property) const {
  auto it = std::find_if(colors_.begin(), colors_.end(), [&](const auto& c) { return c.first == property; });
  return it == colors_.end() ? Color{} : it->second;
}

// A new property goes at the end, and equality compares the lists in order, so the same colours
// first set in another order compare unequal.
void Material::SetColor(std::string_view property, Color color) {
  auto it = std::find_if(colors_.begin(), colors_.end(), [&](const auto& c) { return c.first == property; });
  if (it != colors_.end()) {
    it->second = color;
  } else {
    colors_.emplace_back(std::string(property), color);
  }
}

bool Material::HasProperty(std::string_view property) const {
  return std::any_of(colors_.begin(), colors_.end(), [&](const auto& c) { return c.first == property; });
}

}  // namespace rubble
