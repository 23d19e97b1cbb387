#include "platform/core/Object.h"

#include <vector>

#include "platform/runtime/RunStatics.h"

namespace rubble {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The whole game runs on one thread, so the registry needs no lock.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the null id
  std::vector<uint32_t> freeSlots;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Between two games in one process no object is alive: ids are handed out from the lowest index
// again, as at a fresh start, so what is ordered by id (contacts) comes out the same. Generations
// keep counting, so a reference kept from the earlier game still reads as none.
[[maybe_unused]] const bool kIdsRestartWithTheRun = [] {
  run_statics::Note([] {
    Registry& r = TheRegistry();
    if (r.freeSlots.size() + 1 != r.slots.size()) return;
    r.freeSlots.clear();
    for (uint32_t index = static_cast<uint32_t>(r.slots.size()) - 1; index > 0; --index)
      r.freeSlots.push_back(index);
  });
  return true;
}();

}  // namespace

Object::Object() {
  Registry& r = TheRegistry();
  uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  ++slot.generation;
  r.freeSlots.push_back(id_.index);
}

Object* Object::Lookup(ObjectId id) {
  if (!id) return nullptr;
  Registry& r = TheRegistry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace rubble
