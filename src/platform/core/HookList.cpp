/*
 * Keeps entries sorted by join order, so that adding and removing can find a place by binary
 * search. Leaving only empties an entry, and moves_ rises when entries shift, which tells a
 * running pass to seek its place again.
 */
#include "platform/core/HookList.h"

#include <algorithm>

namespace rubble {

std::vector<HookList::Entry>::iterator HookList::Seek(uint64_t order) {
  return std::lower_bound(entries_.begin(), entries_.end(), order,
                          [](const Entry& e, uint64_t o) { return e.order < o; });
}

void HookList::Add(uint64_t order, Component& component) {
  // Newcomers are the common case: they joined the world last and go at the end.
  if (entries_.empty() || entries_.back().order < order) {
    entries_.push_back({order, &component});
    return;
  }
  auto at = Seek(order);
  // A member that left and returns before compaction takes its old entry back. Nothing shifts, so
  // moves_ stays as it is.
  if (at != entries_.end() && at->order == order) {
    if (!at->component) --holes_;
    at->component = &component;
    return;
  }
  entries_.insert(at, {order, &component});
  ++moves_;
}

void HookList::Remove(uint64_t order) {
  auto at = Seek(order);
  if (at == entries_.end() || at->order != order || !at->component) return;
  // Emptied rather than erased, so that the index held by a running pass still fits.
  at->component = nullptr;
  ++holes_;
}

void HookList::Compact() {
  if (holes_ == 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.component; });
  holes_ = 0;
  ++moves_;
}

}  // namespace rubble
