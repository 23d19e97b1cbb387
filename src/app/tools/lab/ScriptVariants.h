#pragma once

#include <optional>
#include <string>

namespace rubble::lab {

/// A recorded input script with every pull moved: the `moved` and `ended` touches of each gesture
/// that follows a pick (a tap: `began` then `ended` in place) shift by (dx, dy) pixels, so the pull
/// ends that much further aside or lower. Taps, view turns and flyer holds stay as they are. Nothing
/// when the text is not a script, one JSON touch a line.
std::optional<std::string> ShiftPulls(const std::string& script, float dx, float dy);

/// The frame of a script's last touch (0 for an empty or unreadable script).
long LastTouchFrame(const std::string& script);

}  // namespace rubble::lab
