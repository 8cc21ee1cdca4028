// A whole level frame without rendering: every component of the game, physics, navigation
// and animation, with N creatures hunting the player, who is kept alive by the bench (the
// power bar refilled before every frame) so that the creatures go on hunting and striking
// for the whole window. One physics step per frame, stepped through the frame driver.
// level_raw_bench.cpp does the same work on DetourCrowd and Bullet alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/content/scenes.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/menucode.hpp"
#include "game/signals.hpp"
#include "game/statics.hpp"
#include "level_scenario.hpp"
#include "test_engine.hpp"

namespace bench {
namespace {

// The level scene as the game loads it, its first frames run (the mesh baked, the player placed).
void load_level(test::TestEngine& t) {
  game::reset_statics();
  t.engine.set_screen_size(1280, 720);
  game::register_scenes(t.engine);
  t.engine.load_scene(game::kLevelSceneIndex);
  t.frames(2, kFrame);
}

// The colliders the level's navigation is baked from.
bool is_level_geometry(const engine::Collider& c) {
  return !c.is_trigger && c.enabled() && c.object().get_in_parent<engine::RigidBody>() == nullptr;
}

// FNV-1a over the bytes of what the frames left behind, so that two builds can be shown to
// play the window alike: `behaviour` what every creature does (where it stands and faces, its
// animation state and time, its flags, its health, the player's bar), `pose` where its parts
// are (its limbs, which carry the hit zones). Reported as counters, exact below 2^32.
struct StateHash {
  std::uint32_t value = 2166136261u;
  template <class T>
  void add(const T& v) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof(T); ++i) value = (value ^ bytes[i]) * 16777619u;
  }
};

void hash_tree(const engine::Object& o, StateHash& h) {
  h.add(o.local_position());
  h.add(o.local_rotation());
  for (std::size_t i = 0; i < o.child_count(); ++i) hash_tree(o.child(i), h);
}

void report_state(benchmark::State& state, engine::Scene& s) {
  StateHash behaviour;
  StateHash pose;
  for (enemycontroller* c : s.find_all<enemycontroller>()) {
    const engine::Object& o = c->object();
    behaviour.add(o.position());
    behaviour.add(o.rotation());
    for (bool flag : {c->run, c->walk, c->attack, c->die, c->hitFace, c->HitBody}) behaviour.add(flag);
    if (const auto* a = o.get<engine::Animator>()) {
      for (char ch : a->current_state()) behaviour.add(ch);
      behaviour.add(a->normalized_time());
    }
    if (const auto* hunt = o.get<enemyAttack>()) behaviour.add(hunt->cooldown_for_tests());
    for (std::size_t i = 0; i < o.child_count(); ++i) hash_tree(o.child(i), pose);
  }
  if (const GamEPlaY* flow = s.find_first<GamEPlaY>()) {
    if (const engine::Image* bar = flow->powerbar.get()) behaviour.add(bar->fill_amount());
  }
  behaviour.add(game::signals::feedback::strikes);
  state.counters["behaviour_hash"] = static_cast<double>(behaviour.value);
  state.counters["pose_hash"] = static_cast<double>(pose.value);
}

// How the wave arrives, summed over the window's frames and reported as means a frame: the
// creatures' mean distance to the player, the pairs of creatures closer than kClosePair to
// each other among those within kNearPlayer of the player (a crowd that stops avoiding its
// own arrives as a blob: many more of them), and the creatures striking.
class WaveFigures {
 public:
  static constexpr float kNearPlayer = 15.0f;  // [Units: wu]
  static constexpr float kClosePair = 1.0f;    // two bodies of radius 0.4 all but touching [Units: wu]

  void sample(engine::Scene& s) {
    const engine::Object* player = s.find_with_tag("Player");
    if (player == nullptr) return;
    const glm::vec3 at = player->position();
    near_.clear();
    double distance = 0.0;
    int creatures = 0;
    for (enemycontroller* c : s.find_all<enemycontroller>()) {
      if (c->die) continue;
      const glm::vec3 p = c->object().position();
      const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z));
      distance += d;
      ++creatures;
      if (d < kNearPlayer) near_.push_back(glm::vec2(p.x, p.z));
      if (c->attack) striking_ += 1.0;
    }
    for (std::size_t i = 0; i < near_.size(); ++i) {
      for (std::size_t j = i + 1; j < near_.size(); ++j) {
        const glm::vec2 d = near_[i] - near_[j];
        if (glm::dot(d, d) < kClosePair * kClosePair) pairs_ += 1.0;
      }
    }
    if (creatures > 0) distance_ += distance / creatures;
    ++frames_;
  }
  void report(benchmark::State& state) const {
    if (frames_ == 0) return;
    state.counters["close_pairs"] = pairs_ / frames_;
    state.counters["mean_distance"] = distance_ / frames_;
    state.counters["striking"] = striking_ / frames_;
  }

 private:
  std::vector<glm::vec2> near_;
  double pairs_ = 0.0;
  double distance_ = 0.0;
  double striking_ = 0.0;
  int frames_ = 0;
};

}  // namespace

void open_ground(std::vector<glm::vec3>& v, std::vector<int>& i) {
  const glm::vec3 h(50.0f, 0.5f, 50.0f);
  const glm::vec3 c(0.0f, -0.5f, 0.0f);
  const int base = static_cast<int>(v.size());
  for (int k = 0; k < 8; ++k) v.push_back(c + glm::vec3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z));
  static constexpr int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  for (int f : kFaces) i.push_back(base + f);
}

Scenario scenario(Map map, int creatures) {
  static const Scenario level = [] {
    Scenario s;
    test::TestEngine t;
    load_level(t);
    for (engine::Collider* c : t.scene().find_all<engine::Collider>()) {
      if (is_level_geometry(*c)) c->append_world_triangles(s.vertices, s.indices);
    }
    s.player = t.scene().find_with_tag("Player")->position();
    game::reset_statics();
    return s;
  }();
  Scenario s = level;
  if (map == Map::open) {
    s.vertices.clear();
    s.indices.clear();
    open_ground(s.vertices, s.indices);
  }
  engine::Random r(7);
  for (int k = 0; k < creatures; ++k) {
    s.spawns.push_back(map == Map::open ? glm::vec3(r.range_float(-45, 45), 0, r.range_float(-45, 45))
                                        : glm::vec3(r.range_float(-28, 28), 0, r.range_float(-10, 28)));
  }
  return s;
}

namespace {

void BM_GameLevelFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Map map = state.range(1) != 0 ? Map::open : Map::level;
  const Scenario sc = scenario(map, n);
  test::TestEngine t;
  load_level(t);
  engine::Scene& s = t.scene();
  s.find_first<WaveEnemyss>()->countDown = 1.0e6f;  // the bench places its own creatures
  if (map == Map::open) {
    // The open map: the level's geometry goes, a 100 x 100 ground takes its place.
    for (engine::Collider* c : s.find_all<engine::Collider>()) {
      if (is_level_geometry(*c)) c->object().set_active(false);
    }
    engine::Object& ground = s.create_object("OpenGround");
    ground.set_local_position({0, -0.5f, 0});
    ground.add<engine::Collider>(engine::BoxShape{{100, 1, 100}});
    if (!engine::Navigation::in(s).build(sc.vertices, sc.indices)) state.SkipWithError("navigation mesh");
  }
  for (const glm::vec3& at : sc.spawns) s.instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0));
  // The bench, not the game, keeps the player alive: the power is full before every frame.
  engine::Handle<engine::Image> power = s.find_first<GamEPlaY>()->powerbar;
  t.driver.before_frame([power](engine::Engine&, double) {
    if (engine::Image* bar = power.get()) bar->set_fill_amount(1.0f);
  });
  t.frames(2, kFrame);
  for (enemyAttack* hunt : s.find_all<enemyAttack>()) hunt->bullet = true;  // every one hunts, wherever it is
  t.frames(kWarmupFrames, kFrame);
  FrameTimes times;
  WaveFigures wave;
  times.measure(
      state, [&] { t.frame(kFrame); }, [&] { wave.sample(s); });
  times.report(state, n);
  wave.report(state);
  report_state(state, s);
  if (s.find_first<GamEPlaY>()->stopDie != 0) state.SkipWithError("the player died during the window");
  game::reset_statics();
}
LEVEL_BENCH_CASES(BM_GameLevelFrame);

// Loading a level variant up to the end of its first frame (where its navigation mesh is
// made): baked every time without a data folder, loaded from the kept bake with one.
void BM_LevelLoad(benchmark::State& state) {
  const int variant = static_cast<int>(state.range(0));
  const bool kept = state.range(1) != 0;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("waveshooter-level-bench-" + std::to_string(::getpid()));
  struct Run {
    engine::MemoryPrefs prefs;
    engine::Input input;
    engine::RecordingPlatform platform;
    engine::Engine engine;
    engine::FrameDriver driver{engine};
    explicit Run(const std::string& data) : engine(engine::EngineServices{&input, &prefs, &platform, nullptr, data}) {}
  };
  auto load = [&] {
    game::reset_statics();
    menucode::level_no = variant;
    Run r(kept ? folder.string() : std::string());
    r.engine.set_screen_size(1280, 720);
    game::register_scenes(r.engine);
    r.engine.load_scene(game::kLevelSceneIndex);
    r.driver.step(kFrame);
    benchmark::DoNotOptimize(engine::Navigation::in(*r.engine.scene()).mesh());
  };
  if (kept) load();  // the first load bakes and keeps
  for (auto _ : state) load();
  game::reset_statics();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LevelLoad)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->ArgNames({"variant", "kept"})
    ->Unit(benchmark::kMillisecond);

// Spawning creatures into a running level: the instantiation of the creature template and
// the next frame, in which they wake, start and join the crowd and the physics world.
void BM_SpawnCreatures(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Scenario sc = scenario(Map::level, n);
  double spawn_seconds = 0.0;
  for (auto _ : state) {
    test::TestEngine t;
    load_level(t);
    t.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    const auto from = std::chrono::steady_clock::now();
    for (const glm::vec3& at : sc.spawns) {
      t.scene().instantiate(game::creature_templates().walker, at, glm::quat(1, 0, 0, 0));
    }
    const auto spawned = std::chrono::steady_clock::now();
    t.frame(kFrame);
    const auto framed = std::chrono::steady_clock::now();
    spawn_seconds += std::chrono::duration<double>(spawned - from).count();
    state.SetIterationTime(std::chrono::duration<double>(framed - from).count());
    game::reset_statics();
  }
  state.counters["instantiate_us_per_creature"] = spawn_seconds * 1.0e6 / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_SpawnCreatures)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
}  // namespace bench
