// The clock's units, the random source's ranges and the log's capture.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <thread>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "web_skips.hpp"

namespace {

TEST(Clock, BadTimeScalesAndFrameTimesCountAsZero) {
  engine::Clock clock;
  for (double bad : {-1.0, std::nan(""), -HUGE_VAL}) {
    clock.set_time_scale(bad);
    EXPECT_EQ(clock.time_scale(), 0.0);
  }
  // Back to 1 first: at scale 0 game time would stand still whatever the frame time, and the
  // checks below would prove nothing about bad frame times.
  clock.set_time_scale(1.0);
  clock.begin_frame(-0.5);
  clock.begin_frame(std::nan(""));
  EXPECT_EQ(clock.time_ticks(), 0);
  // A frame with a bad length adds no time but still counts as a frame.
  EXPECT_EQ(clock.frame_count(), 2);
}

TEST(Clock, UnscaledTimeRunsOnWhileGameTimeStandsStill) {
  engine::Clock clock;
  clock.set_time_scale(0.0);
  clock.begin_frame(0.5);
  EXPECT_EQ(clock.time_seconds(), 0.0);
  EXPECT_EQ(clock.delta_seconds(), 0.0);
  EXPECT_DOUBLE_EQ(clock.unscaled_time_seconds(), 0.5);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatRangesStayInside) {
  engine::Random random(42);
  std::set<int> seen;
  // With 10000 draws over three values, missing one by chance is practically impossible, so the
  // exact set can be compared.
  for (int i = 0; i < 10000; ++i) seen.insert(random.range_int(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(random.range_int(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_EQ(random.range_int(-3, -2), -3);
  float low = 10.0f;
  float high = -10.0f;
  for (int i = 0; i < 10000; ++i) {
    const float v = random.range_float(2.0f, 6.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 2.0f);
  EXPECT_LE(high, 6.0f);
  // The lowest 0.01 of a range 4 wide is hit about once in 400 draws, so some 25 hits are
  // expected; the upper end is checked alike.
  EXPECT_LT(low, 2.01f);
  EXPECT_GT(high, 5.99f);
  EXPECT_EQ(random.range_float(3.0f, 3.0f), 3.0f) << "both bounds can come out";
  for (int i = 0; i < 1000; ++i) EXPECT_LE(glm::length(random.inside_unit_sphere()), 1.0f + 1e-6f);
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  engine::Random a(7);
  engine::Random b(7);
  engine::Random c(8);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range_int(0, 1000);
    EXPECT_EQ(x, b.range_int(0, 1000));
    differences += x != c.range_int(0, 1000);
  }
  // Two unrelated draws from 1000 values agree about once in 1000, so nearly all 100 pairs should
  // differ; the limit leaves ample room.
  EXPECT_GT(differences, 90);
}

TEST(Random, AKnownSeedGivesTheSameNumbersWithEveryStandardLibrary) {
  // Our own generator and range mapping: a recorded run replays anywhere. If this changes,
  // every recorded play and trace changes with it.
  engine::Random random(2026);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(random.range_int(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{10, 10, 99, 42, 38, 90}));
  // A fresh generator, so the floats use the same first draws as the integers: 0.106 and 0.109 of
  // the range, matching the two leading 10s above.
  engine::Random floats(2026);
  EXPECT_FLOAT_EQ(floats.range_float(0.0f, 1.0f), 0.10648567f);
  EXPECT_FLOAT_EQ(floats.range_float(-5.0f, 5.0f), -3.9079814f);
}

TEST(Log, CaptureSeesLinesFromEveryThreadWithTheirLevel) {
  SKIP_WITHOUT_THREADS();
  engine::LogCapture capture;
  engine::log::info("menu opened");
  std::thread sdk([] { engine::log::warning("ad failed to load: no fill"); });
  // Joining before the next line fixes the order, so lines[2] is sure to be the error.
  sdk.join();
  engine::log::error("store missing");
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(capture.contains(engine::LogLevel::warning, "no fill"));
  // Text and level have to match on the same line; an error was logged too, but with other text.
  EXPECT_FALSE(capture.contains(engine::LogLevel::error, "no fill"));
  EXPECT_EQ(engine::log_level_name(lines[2].level), "error");
}

}  // namespace
