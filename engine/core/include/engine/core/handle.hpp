#pragma once
// Generation-checked handles between objects and components.
//
// Every Object and Component owns a slot in one process-wide table. When it is destroyed the
// slot's generation moves on, so every handle that pointed at it reads as empty from then on;
// a reused slot never revives an old handle. The table belongs to the main thread: handles
// must not be created, read or compared on another thread.

#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// Base of every thing a handle can point at. Non-copyable and non-movable: its address is its
// identity for the lifetime of its slot.
class Lifetime {
 public:
  Lifetime();
  ~Lifetime();
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  std::uint32_t slot_index() const { return slot_index_; }
  std::uint32_t slot_generation() const { return slot_generation_; }

 private:
  std::uint32_t slot_index_;
  std::uint32_t slot_generation_;
};

namespace detail {
// One slot of the table: its target while it lives, and the generation that handles to it carry.
struct LifetimeSlot {
  Lifetime* target = nullptr;
  std::uint32_t generation = 0;
};
// The table's slots as they stand (moved when it grows), read by every handle. Constant
// initialised, so that a handle read before any Lifetime was made finds an empty table.
extern LifetimeSlot* lifetime_slots;
extern std::uint32_t lifetime_slot_count;
// The live object at (index, generation), or nullptr when it has gone.
inline Lifetime* lookup_lifetime(std::uint32_t index, std::uint32_t generation) {
  if (index >= lifetime_slot_count) return nullptr;
  const LifetimeSlot& slot = lifetime_slots[index];
  return slot.generation == generation ? slot.target : nullptr;
}
// Number of slots currently in use (for tests and leak checks).
std::size_t live_lifetime_count();
}  // namespace detail

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  // A handle to `target`, which must be alive now.
  explicit Handle(T& target) : index_(target.slot_index()), generation_(target.slot_generation()) {
    static_assert(std::is_base_of_v<Lifetime, T>, "handles point at Objects and Components");
  }
  // Converting from a handle to a derived type.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : index_(other.raw_index()), generation_(other.raw_generation()) {}  // NOLINT

  // The target, or nullptr when it has been removed (or the handle was never set).
  T* get() const {
    if (index_ == kNone) return nullptr;
    return static_cast<T*>(detail::lookup_lifetime(index_, generation_));
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle was never set or has been reset; says nothing about its target.
  bool is_unset() const { return index_ == kNone; }
  void reset() {
    index_ = kNone;
    generation_ = 0;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.index_ == b.index_ && a.generation_ == b.generation_; }

  std::uint32_t raw_index() const { return index_; }
  std::uint32_t raw_generation() const { return generation_; }

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t index_ = kNone;
  std::uint32_t generation_ = 0;
};

// A handle to `target`, or an empty handle when `target` is nullptr.
template <class T>
Handle<T> handle_to(T* target) {
  return target != nullptr ? Handle<T>(*target) : Handle<T>();
}

}  // namespace engine
