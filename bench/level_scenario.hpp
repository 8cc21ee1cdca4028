#pragma once
// The scenario both level benches run, the game's and the raw libraries': one map (the real
// level's geometry or an open 100 x 100 ground), the same creature spawns, a player standing
// at the level's start whom every creature hunts, a fixed warm-up and a fixed window of
// frames whose median and 95th percentile are reported.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

namespace bench {

constexpr double kFrame = 0.02;       // one physics step per frame [Units: s]
constexpr int kWarmupFrames = 150;    // the creatures are on their way to the player
constexpr int kWindowFrames = 250;    // measured: 5 s of hunting and striking
constexpr float kStrikeRange = 3.0f;  // where a creature stops and strikes [Units: wu]

enum class Map { level, open };

struct Scenario {
  std::vector<glm::vec3> vertices;  // the walkable geometry, world space
  std::vector<int> indices;
  glm::vec3 player{0.0f};         // where the player stands
  std::vector<glm::vec3> spawns;  // one per creature
};

// The map's geometry and the player's place, with `creatures` spawns (a fixed seed).
Scenario scenario(Map map, int creatures);

// A 100 x 100 ground box, as triangles (the open map).
void open_ground(std::vector<glm::vec3>& vertices, std::vector<int>& indices);

// Times each frame of the window and reports its median and p95 as counters.
class FrameTimes {
 public:
  // `after` runs after each frame, outside its time.
  template <class Frame, class After>
  void measure(benchmark::State& state, Frame&& frame, After&& after) {
    times_.reserve(kWindowFrames);
    for (auto _ : state) {
      const auto from = std::chrono::steady_clock::now();
      frame();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - from;
      state.SetIterationTime(took.count());
      times_.push_back(took.count() * 1000.0);
      after();
    }
  }
  template <class Frame>
  void measure(benchmark::State& state, Frame&& frame) {
    measure(state, frame, [] {});
  }
  void report(benchmark::State& state, int creatures) {
    std::sort(times_.begin(), times_.end());
    if (times_.empty()) return;
    auto at = [&](double q) {
      return times_[std::min(times_.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times_.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["us_per_creature"] = creatures > 0 ? at(0.5) * 1000.0 / creatures : 0.0;
  }

 private:
  std::vector<double> times_;
};

}  // namespace bench

// Every case: the four crowd sizes on both maps, a fixed window of frames timed by hand.
#define LEVEL_BENCH_CASES(fn)                        \
  BENCHMARK(fn)                                      \
      ->ArgsProduct({{50, 200, 1000, 2000}, {0, 1}}) \
      ->ArgNames({"creatures", "open"})              \
      ->Iterations(bench::kWindowFrames)             \
      ->UseManualTime()                              \
      ->Unit(benchmark::kMillisecond)
