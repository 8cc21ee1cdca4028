#pragma once
// A list of calls configured in the scene, invoked when an ad event arrives. The ad SDK
// delivers its events on a thread of its own, so a list is safe to invoke from any thread; a
// call bound here runs on the thread that invoked the list and must be safe there (or hand its
// work to the main thread). Copies share the same calls: a handler holds a copy, so the calls
// stay valid even while the controller that owns the list goes away.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace game {

class EventList {
 public:
  using Call = std::function<void()>;

  EventList() : calls_(std::make_shared<Calls>()) {}

  // Appends `call`; an empty call is ignored. Any thread.
  void add(Call call) {
    if (!call) return;
    std::lock_guard<std::mutex> lock(calls_->mutex);
    calls_->list.push_back(std::move(call));
  }
  // Runs the calls in the order they were added; an empty list does nothing. Any thread. The
  // calls run outside the lock, so a call may add to the list (for the next invocation).
  void invoke() const {
    std::vector<Call> now;
    {
      std::lock_guard<std::mutex> lock(calls_->mutex);
      now = calls_->list;
    }
    for (const Call& call : now) call();
  }
  std::size_t size() const {
    std::lock_guard<std::mutex> lock(calls_->mutex);
    return calls_->list.size();
  }

 private:
  struct Calls {
    std::mutex mutex;
    std::vector<Call> list;
  };
  std::shared_ptr<Calls> calls_;
};

// One reference that a thread other than the main thread replaces whole (the rewarded
// interstitial's handlers clear it on the SDK thread while the main thread reads it). Copies
// share the same cell.
template <class T>
class SharedRef {
  struct Cell {
    std::mutex mutex;
    std::shared_ptr<T> value;
  };

 public:
  SharedRef() : cell_(std::make_shared<Cell>()) {}

  std::shared_ptr<T> load() const {
    std::lock_guard<std::mutex> lock(cell_->mutex);
    return cell_->value;
  }
  void store(std::shared_ptr<T> value) const {
    std::shared_ptr<T> old;
    {
      std::lock_guard<std::mutex> lock(cell_->mutex);
      old = std::exchange(cell_->value, std::move(value));
    }
    // `old` goes here, outside the lock: its destructor may call into the SDK.
  }

  // A reference to the cell that does not keep it alive: what the stored value's own handlers
  // hold, so that the value never owns itself.
  class Weak {
   public:
    explicit Weak(const SharedRef& ref) : cell_(ref.cell_) {}
    void store(std::shared_ptr<T> value) const {
      if (auto cell = cell_.lock()) SharedRef(cell).store(std::move(value));
    }

   private:
    std::weak_ptr<Cell> cell_;
  };

 private:
  explicit SharedRef(std::shared_ptr<Cell> cell) : cell_(std::move(cell)) {}
  std::shared_ptr<Cell> cell_;
};

}  // namespace game
