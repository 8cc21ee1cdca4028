/*
 * Plays many levels in one process and prints how memory develops. For each level run_soak sets
 * the map number, loads the level scene and lets a fresh AutoPilot act before each frame that the
 * driver steps. The outcome is then read from the scene's GamEPlaY, counted in a Tally and printed
 * with the figures of memory_figures.
 */
#include "soak.hpp"

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "autopilot.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_driver.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "game/GamEPlaY.hpp"
#include "game/content/scenes.hpp"
#include "game/menucode.hpp"
#include "options.hpp"

namespace app {
namespace {

constexpr int kMaps = 8;

// Takes KiB, so callers with bytes divide by 1024 first: 1536 gives "1.5 MiB".
std::string mib(std::uint64_t kib) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << static_cast<double>(kib) / 1024.0 << " MiB";
  return s.str();
}

// Cleared and lost need not add up to levels: one that runs out of frames or is cut short by a
// quit counts only as played.
struct Tally {
  int levels = 0;
  int cleared = 0;
  int lost = 0;
  std::uint64_t frames = 0;
};

void report(std::ostream& out, const char* when, const Tally& t, const MemoryFigures& m) {
  out << "soak: " << when << ": " << t.levels << " levels (" << t.cleared << " cleared, " << t.lost << " lost), " << t.frames
      << " frames, RSS " << mib(m.rss_kib) << ", peak RSS " << mib(m.peak_kib);
  // A sanitizer's allocator, or the web build's, says nothing of its heap: no figure then.
  if (m.heap_held_bytes > 0) {
    out << ", heap in use " << mib(m.heap_in_use_bytes / 1024) << " (allocator holds " << mib(m.heap_held_bytes / 1024)
        << ")";
  }
  // Flushes on purpose of progress: each line shows at once, even when the output goes to a file
  // or pipe.
  out << std::endl;
}

}  // namespace

MemoryFigures memory_figures() {
  MemoryFigures m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream words(line);
    std::string field;
    std::uint64_t kib = 0;
    // Lines whose second word is not a number, such as the process name, are skipped. A line like
    // "VmRSS: 2048 kB" yields the field and 2048. If the file cannot be opened, the loop never
    // runs and the figures stay zero.
    if (!(words >> field >> kib)) continue;
    if (field == "VmRSS:") m.rss_kib = kib;
    if (field == "VmHWM:") m.peak_kib = kib;
  }
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  m.heap_in_use_bytes = heap.uordblks + heap.hblkhd;  // small blocks, and the large ones mapped alone
  m.heap_held_bytes = heap.arena + heap.hblkhd;
#endif
  return m;
}

int run_soak(const SoakRun& run, int levels, int frames_per_level, int first_level, std::ostream& out) {
  engine::Engine& engine = run.driver.engine();
  const auto started = std::chrono::steady_clock::now();
  Tally tally;
  MemoryFigures first{};
  for (int level = 0; level < levels && !run.platform.quit_requested(); ++level) {
    // Whole division gives each map two levels in a row, and the remainder wraps round: from
    // first_level 7, the levels run 7, 7, 0, 0, 1, 1.
    menucode::level_no = (first_level + level / 2) % kMaps;  // every map twice: played, restarted
    // Controls still held when the last level ended must not carry over into the next one.
    run.input.release_all();
    engine.load_scene(game::kLevelSceneIndex);
    AutoPilot pilot;
    for (int frame = 0; frame < frames_per_level && !run.platform.quit_requested(); ++frame) {
      pilot.before_frame(engine, run.input);
      // Asked before the step, so the pass that finds the level over adds no frame to the tally.
      if (pilot.finished()) break;
      run.driver.step(kHeadlessFrameSeconds);
      ++tally.frames;
    }
    ++tally.levels;
    const engine::Scene* scene = engine.scene();
    const GamEPlaY* flow = scene != nullptr ? scene->find_first<GamEPlaY>() : nullptr;
    if (flow != nullptr && flow->screenNo == GamEPlaY::kClearedScreen) ++tally.cleared;
    if (flow != nullptr && flow->screenNo == GamEPlaY::kFailedScreen) ++tally.lost;
    if (level == 0) {
      first = memory_figures();
      report(out, "after the first level", tally, first);
    } else if (tally.levels == 10 && levels > 10) {
      // The test for levels >= 10 also guards the remainder: for fewer levels, levels / 10 is 0.
      // With 50 levels a line comes every 5; the last is left to the closing report.
      report(out, "after ten levels", tally, memory_figures());  // every map met: from here on it stays flat
    } else if (levels >= 10 && tally.levels % (levels / 10) == 0 && tally.levels < levels) {
      report(out, "so far", tally, memory_figures());  // each tenth of the run: growth shows as it happens
    }
  }
  const MemoryFigures last = memory_figures();
  report(out, "at the end", tally, last);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << "soak: " << tally.frames << " frames in " << seconds << " s (" << static_cast<double>(tally.frames) / seconds
      << " frames/s); peak RSS grew by " << mib(last.peak_kib - first.peak_kib) << '\n';
  return 0;
}

}  // namespace app
