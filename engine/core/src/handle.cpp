/*
 * Backs weak handles with one process-wide table of slots. A Lifetime holds a slot for as long as
 * it exists, and a lookup by index and generation finds it, or gives null once it is gone. Nothing
 * here locks the table, so it must not be used from two threads at once.
 */
#include "engine/core/handle.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Lifetime* target = nullptr;
  std::uint32_t generation = 0;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free_slots;
  std::size_t live = 0;
};

SlotTable& table() {
  static SlotTable instance;
  return instance;
}

}  // namespace

Lifetime::Lifetime() {
  SlotTable& t = table();
  if (t.free_slots.empty()) {
    slot_index_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  } else {
    slot_index_ = t.free_slots.back();
    t.free_slots.pop_back();
  }
  Slot& slot = t.slots[slot_index_];
  slot.target = this;
  slot_generation_ = slot.generation;
  ++t.live;
}

Lifetime::~Lifetime() {
  SlotTable& t = table();
  Slot& slot = t.slots[slot_index_];
  assert(slot.target == this && "a Lifetime's slot was taken over while it lived");
  slot.target = nullptr;
  ++slot.generation;  // every outstanding handle to this slot now reads as empty
  t.free_slots.push_back(slot_index_);
  --t.live;
}

namespace detail {

Lifetime* lookup_lifetime(std::uint32_t index, std::uint32_t generation) {
  const SlotTable& t = table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[index];
  // Example: after its first holder dies, a reused slot has generation 1, so an old handle with 0
  // gets null, not the new holder.
  return slot.generation == generation ? slot.target : nullptr;
}

std::size_t live_lifetime_count() { return table().live; }

}  // namespace detail
}  // namespace engine
