#pragma once
// The thread of a simulated SDK: runs events at their due time on the SDK's clock, in due
// order and, for equal times, in the order they were posted. Events run without any lock of
// the thread held, so an event may post further events. The destructor drops what is still
// pending and joins the thread.
//
// Without a thread of its own (a build with no threads), nothing runs until pump(), which
// runs the due events on the calling thread; that thread then counts as the SDK thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "ads/clock.hpp"

namespace ads::detail {

class SdkThread final : public ClockWaiter {
 public:
  using Event = std::function<void()>;

  SdkThread(std::shared_ptr<Clock> clock, bool own_thread);
  ~SdkThread() override;
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Runs `event` on the SDK thread once the clock reads `due_seconds` or later. Any thread.
  void post_at(double due_seconds, Event event);
  // Runs `event` on the SDK thread `delay_seconds` from now.
  void post_after(double delay_seconds, Event event);
  double now() const { return clock_->now_seconds(); }
  const Clock& clock() const { return *clock_; }

  // Blocks until every event due by now has run (also those they posted for now). Never from
  // the SDK thread itself. Without a thread of its own: runs them here.
  void settle();
  // Without a thread of its own: runs every event due by now on the calling thread. With one:
  // does nothing.
  void pump();
  // Events posted and not yet run.
  std::size_t pending() const;
  bool on_sdk_thread() const;

  void clock_moved() override;

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    Event event;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  };

  void run();
  bool idle_locked() const;

  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::priority_queue<Entry, std::vector<Entry>, Later> events_;
  std::uint64_t next_order_ = 0;
  bool running_event_ = false;
  bool stopping_ = false;
  std::thread::id pumping_;  // the thread inside pump(), without a thread of our own
  std::thread thread_;       // last: starts once everything above exists
};

}  // namespace ads::detail
