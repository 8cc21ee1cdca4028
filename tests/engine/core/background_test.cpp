// Work beside the main thread: its result is taken only once the work has ended, whatever the
// order the two threads reach their points in. Gates (promises) hold the work where a test
// needs it; nothing sleeps.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include "engine/core/background.hpp"
#include "web_skips.hpp"

namespace {

TEST(Background, TakeWaitsForTheWorkToEndAndGivesItsResult) {
  SKIP_WITHOUT_THREADS();
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<bool> finished{false};
  engine::Background<std::string> work([opened, &finished] {
    opened.wait();  // held until the opener below lets it go
    finished = true;
    return std::string("made on the other thread");
  });
  std::thread opener([&gate] { gate.set_value(); });
  const std::string result = work.take();  // may come before the gate opens: it must wait
  EXPECT_TRUE(finished) << "the result was taken before the work had ended";
  EXPECT_EQ(result, "made on the other thread");
  opener.join();
}

TEST(Background, WorkThatIsNeverTakenStillEndsBeforeItGoes) {
  SKIP_WITHOUT_THREADS();
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> runs{0};
  std::thread opener;
  {
    engine::Background<int> work([opened, &runs] {
      opened.wait();
      return ++runs;
    });
    opener = std::thread([&gate] { gate.set_value(); });
  }  // its end waits for the work, which reads `opened` and `runs`
  EXPECT_EQ(runs, 1);
  opener.join();
}

// On the web, without threads, the same: each work runs when its result is taken.
TEST(Background, ResultsOfManyWorksComeBackEachToItsOwner) {
  std::vector<std::unique_ptr<engine::Background<int>>> works;
  for (int i = 0; i < 8; ++i) works.push_back(std::make_unique<engine::Background<int>>([i] { return i * i; }));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(works[static_cast<std::size_t>(i)]->take(), i * i);
}

}  // namespace
