// A whole level frame without rendering: every component of the game, physics, navigation
// and animation, with N creatures hunting the player. One physics step per frame.

#include <benchmark/benchmark.h>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/content/scenes.hpp"
#include "game/enemyAttack.hpp"
#include "game/menucode.hpp"
#include "game/statics.hpp"
#include "test_engine.hpp"

namespace {

void BM_LevelFrameWithCreaturesHunting(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  game::reset_statics();
  test::TestEngine t;
  game::register_scenes(t.engine);
  t.engine.load_scene(game::kLevelSceneIndex);
  engine::Scene& s = t.scene();
  s.find_first<WaveEnemyss>()->countDown = 1.0e6f;  // the bench places its own creatures
  engine::Random r(7);
  for (int i = 0; i < n; ++i) {
    const glm::vec3 at(r.range_float(-28, 28), 0, r.range_float(-10, 28));
    s.instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0));
  }
  t.frames(2, 0.02);
  for (enemyAttack* hunt : s.find_all<enemyAttack>()) hunt->bullet = true;  // all of them hunt
  t.frames(30, 0.02);
  for (auto _ : state) t.frame(0.02);
  state.counters["creatures"] = n;
  state.counters["us_per_creature"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  game::reset_statics();
}
BENCHMARK(BM_LevelFrameWithCreaturesHunting)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
