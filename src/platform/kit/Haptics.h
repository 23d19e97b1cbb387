#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace rubble {

/// The haptics library's kinds, in the order of their numeric values.
enum class HapticKind : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9
};

std::string_view HapticKindName(HapticKind kind);

/// Plays haptic kinds. The headless backend records each play; a device backend listens and
/// makes it felt (or shown, on a machine without haptics).
class Haptics {
 public:
  using Listener = std::function<void(HapticKind)>;

  /// Plays a kind at once; returns nothing and never fails.
  void Play(HapticKind kind);
  /// Every kind played so far this run, in order.
  const std::vector<HapticKind>& Played() const { return played_; }
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  std::vector<HapticKind> played_;
  std::vector<Listener> listeners_;
};

}  // namespace rubble
