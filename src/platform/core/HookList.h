#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rubble {

class Component;

/// The running components (created, enabled, on an active object) whose type declares one
/// per-frame hook, in the order they joined the world, so that a hook pass walks only those and
/// nothing that sleeps, is switched off or lacks the hook. Members may join and leave during a pass.
class HookList {
 public:
  void Add(uint64_t order, Component& component);
  void Remove(uint64_t order);

  /// Calls `fn` on each member in order. A member that leaves before its turn is skipped; one that
  /// joins during the pass is reached if it joins after the member being called.
  template <class Fn>
  void ForEach(Fn&& fn);

  /// Drops the places left by members that left. Not during a pass.
  void Compact();
  size_t Size() const { return entries_.size() - holes_; }

 private:
  struct Entry {
    uint64_t order;
    Component* component;  // null once it has left, until compacted
  };

  std::vector<Entry>::iterator Seek(uint64_t order);

  std::vector<Entry> entries_;
  size_t holes_ = 0;
  /// Rises whenever entries move, so that a pass finds its place again.
  uint64_t moves_ = 0;
};

template <class Fn>
void HookList::ForEach(Fn&& fn) {
  for (size_t i = 0; i < entries_.size();) {
    Entry entry = entries_[i];
    uint64_t moves = moves_;
    if (entry.component) fn(*entry.component);
    if (moves == moves_) {
      ++i;
    } else {
      auto next = Seek(entry.order);
      if (next != entries_.end() && next->order == entry.order) ++next;
      i = static_cast<size_t>(next - entries_.begin());
    }
  }
}

}  // namespace rubble
