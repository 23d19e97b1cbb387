#pragma once

// The compact JSON of plain records, driven by their field descriptions: one line, members in
// declaration order, no spaces. Writing appends to one string, so the per-frame comparison of a
// record with its last saved text stays cheap.

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/io/NumberText.h"
#include "platform/reflect/Describe.h"

namespace rubble {
namespace detail {

template <class T>
void AppendJsonValue(std::string& out, const T& value) {
  char buffer[32];
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    AppendJsonValue(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) {
      out += "null";
      return;
    }
    AppendShortest(out, value);
  } else {
    static_assert(std::is_same_v<T, std::string>, "records hold numbers, truth values, enumerations and text");
    out += nlohmann::json(value).dump();
  }
}

/// Reads one member into a field. A member of another kind than its field lands as follows: a
/// number with a fraction in a whole-number field is cut toward zero, a number in a truth-value
/// field is true unless it is 0, and anything else (text, null, out of range) leaves the field as
/// it was.
template <class T>
void ReadJsonValue(const nlohmann::json& j, T& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) {
      field = j.get<bool>();
    } else if (j.is_number()) {
      field = j.get<double>() != 0;
    }
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw = static_cast<std::underlying_type_t<T>>(field);
    ReadJsonValue(j, raw);
    field = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number()) return;
    double v = j.is_number_float() ? std::trunc(j.get<double>())
                                   : (j.is_number_unsigned() ? static_cast<double>(j.get<uint64_t>())
                                                             : static_cast<double>(j.get<int64_t>()));
    if (std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
        v <= static_cast<double>(std::numeric_limits<T>::max())) {
      field = j.is_number_float() ? static_cast<T>(v) : j.get<T>();
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) field = j.get<T>();
  } else {
    if (j.is_string()) field = j.get<std::string>();
  }
}

}  // namespace detail

/// Appends the record's compact JSON to `out`.
template <DescribesFields R>
void AppendRecordJson(const R& record, std::string& out) {
  out.push_back('{');
  bool first = true;
  ForEachField<R>([&](const auto& desc) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out.append(desc.name);
    out += "\":";
    detail::AppendJsonValue(out, record.*(desc.member));
  });
  out.push_back('}');
}

template <DescribesFields R>
std::string RecordToJson(const R& record) {
  std::string out;
  AppendRecordJson(record, out);
  return out;
}

/// Fills the record from the members of a JSON object: each member sets the field of its name,
/// in any order; members the record lacks are ignored, and fields without a member keep their
/// values.
template <DescribesFields R>
void ReadRecordJson(const nlohmann::json& object, R& record) {
  ForEachField<R>([&](const auto& desc) {
    auto it = object.find(desc.name);
    if (it != object.end()) detail::ReadJsonValue(*it, record.*(desc.member));
  });
}

/// The record as a JSON value, for state dumps.
template <DescribesFields R>
nlohmann::ordered_json RecordToJsonValue(const R& record) {
  return nlohmann::ordered_json::parse(RecordToJson(record));
}

}  // namespace rubble
