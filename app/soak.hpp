#pragma once
// The soak run (--soak N): N levels one after another in one process, so that what grows
// with every level load (memory, objects, records) shows over a long run. The bot plays each
// level until it is cleared or lost or the level's frame budget is spent; each map is played
// twice (the second time as a restart) before the next map. Prints the figures after the
// first level, after each tenth of the run and at the end: levels, frames, resident and peak
// memory.

#include <cstdint>
#include <iosfwd>

namespace engine {
class FrameDriver;
class Input;
class Platform;
}  // namespace engine

namespace app {

// The frames go through `driver` with the hooks every headless run has (the ads, the audio
// pump, the trace); the soak adds the bot before each frame.
struct SoakRun {
  engine::FrameDriver& driver;
  engine::Input& input;
  engine::Platform& platform;
};

// Plays `levels` levels from map `first_level` with at most `frames_per_level` frames each;
// returns the exit code (0). [levels, frames_per_level: >= 1]
int run_soak(const SoakRun& run, int levels, int frames_per_level, int first_level, std::ostream& out);

struct MemoryFigures {
  std::uint64_t rss_kib = 0;   // resident now
  std::uint64_t peak_kib = 0;  // the most resident so far
  // The allocator's view (glibc's mallinfo2): what the program holds allocated, and what the
  // allocator keeps from the system for it (in use and free, in every arena). RSS that grows
  // while the heap in use stays flat is the allocator keeping freed memory, not a leak.
  std::uint64_t heap_in_use_bytes = 0;
  std::uint64_t heap_held_bytes = 0;
};
// This process's memory, from /proc/self/status and the allocator; zeros where that is not
// available.
MemoryFigures memory_figures();

}  // namespace app
