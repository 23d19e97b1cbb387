#pragma once

#include <string>
#include <string_view>

namespace rubble {

// Numbers as text for saves, remote values and analytics. The text is the shortest that reads back as
// the same number, in plain or exponent form, whichever is shorter (plain on a tie): "0.1", "1e+20",
// "1e-05", "123456790". Done here because not every standard library the game builds with converts
// floating-point numbers with std::to_chars / std::from_chars; saved files must read the same on all.

/// Appends the shortest text of a number ("inf", "-inf", "nan" or "-nan" for the others).
void AppendShortest(std::string& out, float value);
void AppendShortest(std::string& out, double value);
std::string ShortestText(float value);
std::string ShortestText(double value);

/// Reads the whole of `text` as a decimal number: an optional minus sign, digits with an optional
/// fraction, an optional exponent ("-12.5e3"). False, leaving `value` alone, for anything else or a
/// number too large for the type.
bool ParseNumber(std::string_view text, float& value);
bool ParseNumber(std::string_view text, double& value);

}  // namespace rubble
