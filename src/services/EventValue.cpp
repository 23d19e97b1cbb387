/*
 * Turns an analytics value into text by visiting its variant; the visitor has one overload per
 * alternative, so a type added to EventValue should get its own here.
 */
#include "services/EventValue.h"

#include "platform/io/NumberText.h"

namespace rubble {

std::string EventValueText(const EventValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return ShortestText(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace rubble
