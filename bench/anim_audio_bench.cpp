// 1,000 animators posing their parts every frame, and the mixer's cost for 32 voices.

#include <benchmark/benchmark.h>

#include "engine/anim/animator.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/object.hpp"
#include "test_engine.hpp"

namespace {

// One controller, shared by the 1,000 animators of the first benchmark, holds looping states whose
// tracks name the parts they swing; the scene gives each creature child objects with those same
// names. That benchmark sets a flag on half of them and times whole engine frames, not the
// animators alone. The mixer benchmark needs no engine: it starts its voices once, then times the
// blocks pulled from them.
std::shared_ptr<engine::AnimatorController> creature_controller() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "creature";
  c->parameters = {{"walk"}, {"run"}, {"attack"}};
  // Swings to one side, to the other at 0.5 and back again, so the last key equals the first and a
  // loop has no jump.
  auto limb = [](const std::string& part, float swing) {
    return engine::PartTrack{part, {{0.0f, {}, {swing, 0, 0}}, {0.5f, {}, {-swing, 0, 0}}, {1.0f, {}, {swing, 0, 0}}}};
  };
  c->states = {
      {.name = "walk",
       .length_seconds = 1.0f,
       .loop = true,
       .pose = {limb("ArmL", 25), limb("ArmR", -25), limb("LegL", -20), limb("LegR", 20)}},
      {.name = "run",
       .length_seconds = 0.6f,
       .loop = true,
       .pose = {limb("ArmL", 45), limb("ArmR", -45), limb("LegL", -40), limb("LegR", 40), limb("Head", 5)}},
      {.name = "attack", .length_seconds = 0.8f, .loop = true, .pose = {limb("ArmL", 80), limb("ArmR", 80)}},
  };
  c->transitions = {
      {.from = "walk", .to = "run", .conditions = {{"run", engine::ConditionMode::is_true}}},
      {.from = "run", .to = "attack", .conditions = {{"attack", engine::ConditionMode::is_true}}},
      {.from = "", .to = "walk", .conditions = {{"walk", engine::ConditionMode::is_true}}},
  };
  return c;
}

void BM_FrameWith1000Animators(benchmark::State& state) {
  test::TestEngine t;
  auto controller = creature_controller();
  std::vector<engine::Animator*> animators;
  t.load([&](engine::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      engine::Object& root = s.create_object("creature");
      for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) s.create_object(part, &root);
      animators.push_back(&root.add<engine::Animator>(controller));
    }
  });
  t.frame(1.0 / 60);
  // Sets the walk-to-run condition on 500 of the 1,000. Neither attack nor walk is set here, so no
  // other transition has its condition met.
  for (std::size_t i = 0; i < animators.size(); i += 2) animators[i]->set_bool("run", true);
  for (auto _ : state) t.frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Animators)->Unit(benchmark::kMicrosecond);

// One second of audio (44,100 stereo frames, in device-sized blocks) with 32 looping voices.
void BM_MixOneSecondOf32Voices(benchmark::State& state) {
  engine::Mixer mixer;
  auto clip = engine::synth::growl();
  for (int i = 0; i < 32; ++i) mixer.play(mixer.new_source_id(), clip, 0.5f, true, false);
  std::vector<float> block(2 * 512);
  for (auto _ : state) {
    // 512 does not divide 44,100: the loop makes 87 calls and mixes 44,544 frames, slightly over a
    // second.
    for (int frames = 0; frames < engine::kAudioSampleRate; frames += 512) mixer.mix(block.data(), 512);
    benchmark::DoNotOptimize(block.data());
  }
  // The inverted rate is CPU time per iteration: 200 iterations in 1 s of CPU time give 0.005.
  state.counters["cpu_seconds_per_audio_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixOneSecondOf32Voices)->Unit(benchmark::kMillisecond);

}  // namespace
