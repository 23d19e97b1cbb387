#pragma once

#include <string>
#include <string_view>

namespace rubble {

/// `name` in double quotes with quotes, backslashes and control characters escaped as JSON
/// escapes them, so a name read from a file always prints on the one line of its message.
std::string Quoted(std::string_view name);

/// `text` with its control characters escaped, for a message that must stay one line.
std::string OneLine(std::string_view text);

}  // namespace rubble
