#include "engine/core/handle.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace {

using Slot = detail::LifetimeSlot;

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
    detail::lifetime_slots = t.slots.data();
    detail::lifetime_slot_count = static_cast<std::uint32_t>(t.slots.size());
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

LifetimeSlot* lifetime_slots = nullptr;
std::uint32_t lifetime_slot_count = 0;

std::size_t live_lifetime_count() { return table().live; }

}  // namespace detail
}  // namespace engine
