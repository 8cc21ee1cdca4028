#pragma once
// Work done beside the main thread: started now, its result taken later. take() waits for the
// work to end, so a result is never used half made; a Background that goes away unused waits
// too, so no thread outlives what it reads. The web build has no threads: there the work runs
// when its result is taken, on the caller's thread, with the same result.
//
// The work must not touch game state (objects, scenes, handles): only what it was given.

#include <functional>
#include <optional>
#include <utility>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace engine {

template <class T>
class Background {
 public:
  // Starts `work`.
  explicit Background(std::function<T()> work) : work_(std::move(work)) {
#if !defined(__EMSCRIPTEN__)
    thread_ = std::thread([this] { result_ = work_(); });
#endif
  }
  ~Background() {
#if !defined(__EMSCRIPTEN__)
    if (thread_.joinable()) thread_.join();
#endif
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // The work's result, once it has ended (waits for it; the first call only). [Limit: once]
  T take() {
#if !defined(__EMSCRIPTEN__)
    if (thread_.joinable()) thread_.join();
#else
    if (!result_) result_.emplace(work_());
#endif
    return std::move(*result_);
  }

 private:
  std::function<T()> work_;
  std::optional<T> result_;
#if !defined(__EMSCRIPTEN__)
  std::thread thread_;  // last: it starts once the members it writes exist
#endif
};

}  // namespace engine
