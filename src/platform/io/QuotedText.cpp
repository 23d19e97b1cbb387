/*
 * Turns text into a single printable line, through one escaping routine that both functions share.
 */
#include "platform/io/QuotedText.h"

#include <cstdio>

namespace rubble {
namespace {

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) {
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", byte);
    out += code;
  } else {
    out += c;
  }
}

}  // namespace

std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // Only the backslash is added here; AppendEscaped then appends the quote or backslash itself.
    if (c == '"' || c == '\\') out += '\\';
    AppendEscaped(out, c);
  }
  out += '"';
  return out;
}

std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text)
    AppendEscaped(out, c);
  return out;
}

}  // namespace rubble
