#include "sdk_thread.hpp"

#include <cassert>
#include <chrono>
#include <utility>

namespace ads::detail {

SdkThread::SdkThread(std::shared_ptr<Clock> clock, bool own_thread) : clock_(std::move(clock)) {
  assert(clock_ && "SdkThread needs a clock");
  clock_->add_waiter(*this);
  if (own_thread) thread_ = std::thread([this] { run(); });
}

SdkThread::~SdkThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  clock_->remove_waiter(*this);
}

void SdkThread::post_at(double due_seconds, Event event) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    events_.push(Entry{due_seconds, next_order_++, std::move(event)});
  }
  wake_.notify_all();
}

void SdkThread::post_after(double delay_seconds, Event event) { post_at(now() + delay_seconds, std::move(event)); }

void SdkThread::clock_moved() {
  // Taking the lock orders this wake-up after the SDK thread's last look at the clock.
  { std::lock_guard lock(mutex_); }
  wake_.notify_all();
}

bool SdkThread::idle_locked() const {
  return !running_event_ && (events_.empty() || events_.top().due > clock_->now_seconds());
}

bool SdkThread::on_sdk_thread() const {
  if (thread_.joinable()) return std::this_thread::get_id() == thread_.get_id();
  std::lock_guard lock(mutex_);
  return pumping_ == std::this_thread::get_id();
}

void SdkThread::pump() {
  if (thread_.joinable()) return;  // our own thread delivers
  std::unique_lock lock(mutex_);
  assert(pumping_ == std::thread::id() && "pump() is not re-entrant");
  pumping_ = std::this_thread::get_id();
  while (!stopping_ && !events_.empty() && events_.top().due <= clock_->now_seconds()) {
    Event event = std::move(const_cast<Entry&>(events_.top()).event);
    events_.pop();
    lock.unlock();
    event();
    event = nullptr;
    lock.lock();
  }
  pumping_ = std::thread::id();
}

void SdkThread::settle() {
  if (!thread_.joinable()) return pump();
  assert(!on_sdk_thread() && "settle() from the SDK thread would wait for itself");
  std::unique_lock lock(mutex_);
  // A real clock may make more events due while we wait; that is fine, they run too.
  idle_.wait(lock, [this] { return stopping_ || idle_locked(); });
}

std::size_t SdkThread::pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void SdkThread::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (events_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    const double now = clock_->now_seconds();
    const double due = events_.top().due;
    if (due > now) {
      idle_.notify_all();
      if (clock_->is_manual()) {
        wake_.wait(lock);
      } else {
        wake_.wait_for(lock, std::chrono::duration<double>(due - now));
      }
      continue;
    }
    // priority_queue::top is const; the entry is popped right after, so moving is safe.
    Event event = std::move(const_cast<Entry&>(events_.top()).event);
    events_.pop();
    running_event_ = true;
    lock.unlock();
    event();
    event = nullptr;  // captured state goes here, on the SDK thread, not under our lock
    lock.lock();
    running_event_ = false;
  }
  idle_.notify_all();
}

}  // namespace ads::detail
