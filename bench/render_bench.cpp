// Rendering with the software rasteriser at 1280 x 720: a frame of the level with 0, 50 or
// 200 creatures and the HUD at each graphics quality, the UI's share of a frame on the CPU (its draw lists), and the time
// from nothing to the first rendered frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else  // without valgrind's header the counts are not narrowed to the timed frames
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/sqlite_prefs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/quality.hpp"
#include "engine/render_gl/gl_window.hpp"
#include "engine/render_gl/renderer.hpp"
#include "engine/ui/canvas_draw.hpp"
#include "engine/ui/font.hpp"
#include "game/models/creature_model.hpp"
#include "game/content/creatures.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/scenes.hpp"
#include "game/statics.hpp"
#include "scratch_folder.hpp"
#include "test_engine.hpp"

extern char** environ;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The real level scene (map, HUD, rig) on a test engine sized to the window.
void load_level(test::TestEngine& t) {
  game::reset_statics();
  t.engine.set_screen_size(kWidth, kHeight);
  game::register_scenes(t.engine);
  t.engine.load_scene(game::kLevelSceneIndex);
}

// The processor time of the whole process so far, every thread.
double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A wave in the level: `count` creature bodies (the procedural model) around the player,
// seeded so that every run sees the same layout. Half come from ahead, spread over the view
// from 4 to 60 wu; the rest stand all around, behind the player too.
void place_creatures(engine::Scene& s, int count) {
  const engine::Camera* camera = engine::Camera::main_of(s);
  const glm::vec3 eye = camera != nullptr ? camera->object().position() : glm::vec3(0.0f);
  glm::vec3 ahead = camera != nullptr ? camera->object().forward() : glm::vec3(0, 0, 1);
  ahead.y = 0.0f;
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  const float heading = std::atan2(ahead.x, ahead.z);
  engine::Random random(20270101);
  for (int i = 0; i < count; ++i) {
    const bool in_front = i % 2 == 0;
    const float spread = in_front ? glm::radians(40.0f) : glm::radians(180.0f);
    const float angle = heading + random.range_float(-spread, spread);
    const float distance = random.range_float(4.0f, 60.0f);
    const glm::vec3 at(eye.x + std::sin(angle) * distance, 0.0f, eye.z + std::cos(angle) * distance);
    engine::Object& c = s.create_object("Creature");
    c.set_local_position(at);
    c.set_local_rotation(glm::angleAxis(angle + glm::radians(180.0f), glm::vec3(0, 1, 0)));  // facing the player
    game::build_creature_model(c);
  }
}

// A 1280 x 720 frame of the real level (map, HUD, rig) with 0, 50 or 200 creatures, at each
// graphics quality (0 low, 1 medium, 2 high): the time to draw it and finish, and what went
// to GL.
void BM_LevelFrame(benchmark::State& state) {
  auto window = engine::GlWindow::open("bench", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
  if (!window) {
    state.SkipWithError(window.error().message.c_str());
    return;
  }
  auto renderer = engine::Renderer::create();
  if (!renderer) {
    state.SkipWithError(renderer.error().message.c_str());
    return;
  }
  test::TestEngine t;
  load_level(t);
  engine::Scene& s = t.scene();
  s.find_first<WaveEnemyss>()->countDown = 1.0e6f;  // no wave of its own
  t.frames(2, 1.0 / 60);
  place_creatures(s, static_cast<int>(state.range(0)));
  t.frames(2, 1.0 / 60);
  engine::Renderer& r = *renderer.value();
  r.set_quality(static_cast<engine::GraphicsQuality>(state.range(1)));
  r.render(t.scene(), kWidth, kHeight);  // uploads the meshes and textures once
  glFinish();
  // The machine is shared: besides the wall time, the processor time of every thread (the
  // rasteriser's too) says how much work a frame is, whatever else runs.
  // Under callgrind, the counts cover the timed frames alone, of every thread (the
  // rasteriser's too): the steady measure on a busy machine.
  const double cpu_before = process_cpu_seconds();
  CALLGRIND_ZERO_STATS;
  for (auto _ : state) {
    r.render(t.scene(), kWidth, kHeight);
    glFinish();
  }
  CALLGRIND_DUMP_STATS_AT("timed frames");
  state.counters["cpu_ms_all_threads"] = 1000.0 * (process_cpu_seconds() - cpu_before) /
                                         static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = r.stats().draw_calls;
  state.counters["triangles"] = r.stats().triangles;
  state.counters["instances"] = r.stats().instances;
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"creatures", "quality"})
    ->ArgsProduct({{0, 50, 200}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The HUD and 200 creatures' health bars tessellated into draw lists, with no GL at all.
void BM_UiDrawListsOf200Creatures(benchmark::State& state) {
  auto font = engine::Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) {
    state.SkipWithError(font.error().message.c_str());
    return;
  }
  test::TestEngine t;
  load_level(t);
  engine::Scene& s = t.scene();
  s.find_first<WaveEnemyss>()->countDown = 1.0e6f;
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 at(static_cast<float>(i % 20) * 2.0f - 19.0f, 0, -8.0f + static_cast<float>(i / 20) * 2.5f);
    s.instantiate(game::creature_templates().walker, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  }
  t.frames(2, 1.0 / 60);
  engine::UiDrawData data;
  for (auto _ : state) {
    data.build(s, font.value());
    benchmark::DoNotOptimize(data.screen().data());
  }
  std::size_t vertices = 0;
  std::size_t commands = 0;
  for (const auto* lists : {&data.screen(), &data.world()}) {
    for (const engine::CanvasDrawList& c : *lists) {
      vertices += c.list.vertices().size();
      commands += c.list.commands().size();
    }
  }
  state.counters["canvases"] = static_cast<double>(data.screen().size() + data.world().size());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UiDrawListsOf200Creatures)->Unit(benchmark::kMicrosecond);

// In one process: the window, the renderer, the level scene and its first frame.
void BM_ToFirstFrameInProcess(benchmark::State& state) {
  for (auto _ : state) {
    auto window = engine::GlWindow::open("bench", kWidth, kHeight, engine::GlWindow::Mode::offscreen);
    auto renderer = engine::Renderer::create();
    if (!window || !renderer) {
      state.SkipWithError("no GL");
      return;
    }
    test::TestEngine t;
    load_level(t);
    t.frame(1.0 / 60);
    renderer.value()->render(t.scene(), kWidth, kHeight);
    glFinish();
    renderer.value().reset();
  }
}
BENCHMARK(BM_ToFirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole game process: start, open the store, build the scene, render one frame, write
// it as PNG, exit. An upper bound on the start-up a player waits for.
void BM_WholeProcessToFirstFrame(benchmark::State& state) {
  const std::string data = test::scratch_path("render-bench-data").string();
  {  // the quality the game draws its first frame at (a screenshot defaults to high)
    auto prefs = engine::SqlitePrefs::open(std::filesystem::path(data) / engine::SqlitePrefs::kFileName);
    if (!prefs) {
      state.SkipWithError(prefs.error().message.c_str());
      return;
    }
    prefs.value()->write_int(engine::kGraphicsQualityKey,
                             engine::stored_value_of(static_cast<engine::GraphicsQuality>(state.range(0))));
  }
  for (auto _ : state) {
    std::string program = WAVESHOOTER_EXECUTABLE;
    std::vector<std::string> args = {
        program, "--screenshot", test::scratch_path("render-bench.png").string(), "--frames", "1", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game failed");
  }
}
// With the low setting (0), what the software rasteriser plays at, and with high (2).
BENCHMARK(BM_WholeProcessToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime()->Arg(0)->Arg(2);

}  // namespace
