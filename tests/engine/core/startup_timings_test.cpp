// The start-up record (--timings): off it keeps nothing; on, steps of one name are summed into
// one line with their count, and a step done on another thread is marked as a worker's.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/startup_timings.hpp"
#include "web_skips.hpp"

namespace {

namespace startup = engine::startup;

struct Recording {
  Recording() { startup::enable(); }
  ~Recording() { startup::reset(); }
};

TEST(StartupTimings, NothingIsKeptWhileRecordingIsOff) {
  startup::reset();
  { const startup::Timed step("window and context"); }
  startup::record("sound", 2.0);
  EXPECT_TRUE(startup::steps().empty());
  EXPECT_EQ(startup::elapsed_ms(), 0.0);
}

TEST(StartupTimings, StepsOfOneNameAreOneLineWithTheirSumAndCount) {
  Recording on;
  startup::record("sound", 2.0);
  startup::record("shader programs", 5.0);
  startup::record("sound", 3.0);
  ASSERT_EQ(startup::steps().size(), 3u);
  const std::string report = startup::report();
  EXPECT_NE(report.find("took     5.0 ms (2 times)"), std::string::npos) << report;
  EXPECT_LT(report.find("sound"), report.find("shader programs")) << "in the order they first ended";
}

TEST(StartupTimings, AStepOnAnotherThreadIsAWorkers) {
  SKIP_WITHOUT_THREADS();
  Recording on;
  std::thread([] { const startup::Timed step("music"); }).join();
  { const startup::Timed step("scene build"); }
  const auto steps = startup::steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_TRUE(steps[0].on_worker);
  EXPECT_FALSE(steps[1].on_worker);
  EXPECT_NE(startup::report().find("music                        worker"), std::string::npos);
}

}  // namespace
