/*
 * Sums up the recorded frame times, sorting a copy so that the samples keep their order.
 */
#include "app/desktop/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace rubble::desktop {

std::string FrameTimes::Summary() const {
  if (samples_.empty()) return {};
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  char text[96];
  // An even count takes the upper middle value: index 2 of 4.
  std::snprintf(text, sizeof text, "%zu frames: median %.2f ms, worst %.2f ms", sorted.size(),
                sorted[sorted.size() / 2] * 1000, sorted.back() * 1000);
  return text;
}

}  // namespace rubble::desktop
