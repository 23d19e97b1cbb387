#pragma once

#include <functional>
#include <utility>

namespace rubble {

/// The state a run of the game keeps in static fields (service instances, records, counters,
/// hints already shown). Each such field is defined through FirstValue, which notes how to put it
/// back; ResetRunStatics then puts every one back at once, as a fresh start of the app would.
/// Nothing has to be listed by hand, so a new static cannot be forgotten.
namespace run_statics {

/// Notes `reset`, to be called by ResetRunStatics.
void Note(std::function<void()> reset);

/// For a static field's definition: `int Foo::count = run_statics::FirstValue(Foo::count, 0);`.
/// Returns `value`, and notes that a reset sets `field` to it again.
template <class T, class V>
T FirstValue(T& field, V&& value) {
  T first(std::forward<V>(value));
  Note([&field, first] { field = first; });
  return first;
}

/// A value-initialised first value: `SaveData DataManager::saveData = run_statics::FirstValue(DataManager::saveData);`.
template <class T>
T FirstValue(T& field) {
  return FirstValue(field, T{});
}

}  // namespace run_statics

/// Puts every static field defined through run_statics::FirstValue back to its first value.
void ResetRunStatics();

}  // namespace rubble
