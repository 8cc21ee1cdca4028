/*
 * Turns real frame time into whole ticks and hands the scaled part out as fixed steps: begin_frame
 * fills an accumulator, which take_fixed_step then drains until it returns false.
 */
#include "engine/core/clock.hpp"

#include <cmath>

namespace engine {

Ticks seconds_to_ticks(double seconds) {
  return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}

double ticks_to_seconds(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

double Clock::delta_seconds() const { return in_fixed_step_ ? kFixedStepSeconds : ticks_to_seconds(delta_ticks_); }

// NaN, infinite and negative scales become 0, which stops scaled time while unscaled time runs on.
void Clock::set_time_scale(double scale) { time_scale_ = (std::isfinite(scale) && scale > 0.0) ? scale : 0.0; }

void Clock::begin_frame(double real_seconds) {
  if (!std::isfinite(real_seconds) || real_seconds < 0.0) real_seconds = 0.0;
  ++frame_count_;
  unscaled_delta_ticks_ = seconds_to_ticks(real_seconds);
  unscaled_time_ticks_ += unscaled_delta_ticks_;
  delta_ticks_ = seconds_to_ticks(real_seconds * time_scale_);
  time_ticks_ += delta_ticks_;
  fixed_accumulator_ticks_ += delta_ticks_;
}

bool Clock::take_fixed_step() {
  // A remainder below one step waits for later frames: with 2.5 steps accumulated, two calls
  // return true and half a step is kept.
  if (fixed_accumulator_ticks_ < kFixedStepTicks) return false;
  fixed_accumulator_ticks_ -= kFixedStepTicks;
  return true;
}

}  // namespace engine
