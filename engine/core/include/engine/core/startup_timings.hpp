#pragma once
// What the start of the process costs, step by step: the window and its context, the shader
// programs, the font atlas, each procedural texture, the sounds, the scene build, the first
// frame. Off unless the app turns it on (--timings); off, a step costs one atomic load.
// Thread-safe: a step done on another thread than the one that turned recording on is marked
// as a worker's.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace engine::startup {

struct Step {
  std::string name;
  double began_ms = 0.0;   // since enable() [Units: ms]
  double spent_ms = 0.0;   // [Units: ms]
  bool on_worker = false;  // done on a thread other than the one that called enable()
};

// Starts recording; the clock of every step starts here (the app calls it first in main()).
void enable();
bool enabled();
// Milliseconds since enable(); 0 when off.
double elapsed_ms();
// Records a step that took `spent_ms` and ended now.
void record(std::string_view name, double spent_ms);
// Every step recorded, in the order they ended.
std::vector<Step> steps();
// The steps as lines of text: name, thread, start and length; steps of the same name are
// summed into one line with their count.
std::string report();
// Forgets every step and turns recording off (tests).
void reset();

// Times the scope it lives in as one step (nothing when recording is off).
class Timed {
 public:
  explicit Timed(std::string_view name);
  ~Timed();
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  std::string_view name_;
  bool on_ = false;
  std::chrono::steady_clock::time_point began_{};
};

}  // namespace engine::startup
