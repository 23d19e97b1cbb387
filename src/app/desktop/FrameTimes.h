#pragma once

#include <string>
#include <vector>

namespace rubble::desktop {

/// The work time of each frame (input, engine update, drawing, swap, without the pacing sleep),
/// summarised for the log at the end of a run.
class FrameTimes {
 public:
  void Add(double seconds) { samples_.push_back(seconds); }
  /// "N frames: median X ms, worst Y ms", or an empty string before any frame.
  std::string Summary() const;

 private:
  std::vector<double> samples_;
};

}  // namespace rubble::desktop
