#pragma once
// Game time. Time is kept in whole nanoseconds ("ticks") so that delays and fixed steps are
// exact and a replayed run takes the same decisions; the API speaks seconds.
//
// Each frame the engine advances the clock by the frame time it was given, multiplied by the
// global time scale. The time scale outlives scenes and is 0 or more; at 0 game time stands
// still, so delays, waits and physics steps are held.

#include <cstdint>

namespace engine {

using Ticks = std::int64_t;  // [Units: ns]

constexpr Ticks kTicksPerSecond = 1'000'000'000;

// Seconds to ticks, rounded to the nearest nanosecond. [Limit: |seconds| < 9e9]
Ticks seconds_to_ticks(double seconds);
double ticks_to_seconds(Ticks ticks);

class Clock {
 public:
  static constexpr double kFixedStepSeconds = 0.02;  // one physics step of game time
  static constexpr Ticks kFixedStepTicks = 20'000'000;

  // Game time since the engine started, as of the current frame. [Units: s]
  double time_seconds() const { return ticks_to_seconds(time_ticks_); }
  Ticks time_ticks() const { return time_ticks_; }
  // Scaled time of the current frame; inside a fixed step, the fixed step. [Units: s]
  double delta_seconds() const;
  // Real time of the current frame, before the time scale. [Units: s]
  double unscaled_delta_seconds() const { return ticks_to_seconds(unscaled_delta_ticks_); }
  // Real time since the engine started (the sum of frame times given). [Units: s]
  double unscaled_time_seconds() const { return ticks_to_seconds(unscaled_time_ticks_); }
  Ticks unscaled_time_ticks() const { return unscaled_time_ticks_; }
  // Frames begun since the engine started; 0 before the first frame.
  std::int64_t frame_count() const { return frame_count_; }

  // The global time scale. [Limit: >= 0] [Default: 1]
  double time_scale() const { return time_scale_; }
  // Takes effect from the next frame. Negative or non-finite values are treated as 0.
  void set_time_scale(double scale);

  // --- driven by the engine ---
  // Starts a frame that lasted `real_seconds` (negative or non-finite counts as 0).
  void begin_frame(double real_seconds);
  // True (and consumes one step) while a fixed step of game time is due in this frame.
  bool take_fixed_step();
  void set_in_fixed_step(bool inside) { in_fixed_step_ = inside; }

 private:
  Ticks time_ticks_ = 0;
  Ticks delta_ticks_ = 0;
  Ticks unscaled_delta_ticks_ = 0;
  Ticks unscaled_time_ticks_ = 0;
  Ticks fixed_accumulator_ticks_ = 0;
  std::int64_t frame_count_ = 0;
  double time_scale_ = 1.0;
  bool in_fixed_step_ = false;
};

}  // namespace engine
