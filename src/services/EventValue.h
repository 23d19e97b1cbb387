#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rubble {

/// A value an analytics event carries: none, a whole number, a float, a truth value or text.
using EventValue = std::variant<std::monostate, int, float, bool, std::string>;

/// An event's own parameters, in the order they were given.
using CustomParams = std::vector<std::pair<std::string, EventValue>>;

/// The text form of a value: whole numbers in decimal, floats in their shortest general form
/// (1.0 gives "1", 7.5 gives "7.5"), truth values as "True" or "False", text unchanged, and no
/// value as empty text.
std::string EventValueText(const EventValue& value);

}  // namespace rubble
