/*
 * Counts finished plays and reports them in one of two ways, chosen once by whether the output is
 * a terminal. `Done` must be called once per play, as the totals and each level's remaining count
 * rest on it.
 */
#include "app/tools/lab/Progress.h"

#include <unistd.h>

namespace rubble::lab {
namespace {

constexpr int kBarWidth = 30;
// Redrawn at most this often: a play can take less than a millisecond.
constexpr auto kRedraw = std::chrono::milliseconds(100);

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Progress::Progress(std::map<int, int> playsPerLevel, std::FILE* out)
    : left_(std::move(playsPerLevel)), out_(out), terminal_(isatty(fileno(out)) != 0) {
  for (const auto& [level, plays] : left_)
    total_ += plays;
  start_ = std::chrono::steady_clock::now();
  // Set back by one interval so that the first play draws at once.
  lastDrawn_ = start_ - kRedraw;
}

void Progress::Done(int level) {
  ++done_;
  int& left = left_[level];
  --left;
  if (terminal_) {
    // The last play is drawn regardless of the interval, so the bar ends full.
    if (std::chrono::steady_clock::now() - lastDrawn_ >= kRedraw || done_ == total_) DrawBar(level);
  } else if (left == 0) {
    std::fprintf(out_, "rubble-lab: level %d measured (%d of %d plays, %.1f s)\n", level, done_, total_,
                 SecondsSince(start_));
    std::fflush(out_);
  }
}

void Progress::DrawBar(int level) {
  lastDrawn_ = std::chrono::steady_clock::now();
  // Rounded down: 45 of 200 plays fill 6 of 30. No plays at all count as full.
  int filled = total_ ? done_ * kBarWidth / total_ : kBarWidth;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  std::fprintf(out_, "\r[%s] %d/%d plays, level %d, %.0f s ", bar.c_str(), done_, total_, level, SecondsSince(start_));
  std::fflush(out_);
}

void Progress::Finish() {
  if (!terminal_) return;
  // Overwrites the line with 80 spaces and returns to its start.
  std::fprintf(out_, "\r%*s\r", kBarWidth + 50, "");
  std::fflush(out_);
}

}  // namespace rubble::lab
