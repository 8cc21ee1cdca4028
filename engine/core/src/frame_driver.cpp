/*
 * Runs one engine frame between two lists of hooks, giving each hook the same seconds.
 */
#include "engine/core/frame_driver.hpp"

#include "engine/core/engine.hpp"

namespace engine {

void FrameDriver::step(double seconds) {
  for (const Hook& hook : before_) hook(*engine_, seconds);
  engine_->run_frame(seconds);
  for (const Hook& hook : after_) hook(*engine_, seconds);
}

}  // namespace engine
