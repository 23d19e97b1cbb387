#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "data/ABData.h"

namespace rubble {

/// What a remote variable's text reads as, tried in this order: a 32-bit whole number, a decimal
/// number (with a point or an exponent, or a whole number beyond 32 bits) as a 32-bit float, a
/// truth value ("true" or "false" in any letter case); anything else, empty text included, is none.
/// Surrounding spaces are allowed in every form.
using RemoteValue = std::variant<std::monostate, int32_t, float, bool>;

RemoteValue ReadRemoteValue(std::string_view text);

/// A 32-bit float as a JSON number through its shortest decimal text, so 0.1f is written 0.1.
nlohmann::ordered_json FloatAsJson(float value);

/// The ad rules as a map of field names to values, in field order.
nlohmann::ordered_json RecordAsMap(const ABData& record);

}  // namespace rubble
