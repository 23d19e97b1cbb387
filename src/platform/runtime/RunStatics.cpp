#include "platform/runtime/RunStatics.h"

#include <vector>

namespace rubble {
namespace {

// Reached from the static initialisers of other files, so built on first use.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

void run_statics::Note(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
}

void ResetRunStatics() {
  for (const auto& reset : Resets())
    reset();
}

}  // namespace rubble
