// Frame costs of the engine core: update dispatch, delayed calls, sequences and lookups at 10,000.

#include <benchmark/benchmark.h>

#include "test_engine.hpp"

namespace {

constexpr int kCount = 10'000;
constexpr double kFrame = 1.0 / 60.0;

class Trivial : public engine::Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

class Delayed : public engine::Component {
 public:
  int fired = 0;
  void fire() { ++fired; }
};

class Waiter : public engine::Component {
 public:
  int resumes = 0;
  engine::Sequence loop() {
    for (;;) {
      co_await engine::next_frame();
      ++resumes;
    }
  }
};

// One frame of a scene with 10,000 components that each do one increment in update().
void BM_FrameWith10kUpdates(benchmark::State& state) {
  test::TestEngine t;
  t.load([](engine::Scene& s) {
    for (int i = 0; i < kCount; ++i) s.create_object("c").add<Trivial>();
  });
  t.frame(kFrame);
  for (auto _ : state) t.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

// Scheduling 10,000 delayed calls and running the frame in which all of them fire.
void BM_Schedule_and_fire_10k_delayed_calls(benchmark::State& state) {
  test::TestEngine t;
  std::vector<Delayed*> targets;
  t.load([&](engine::Scene& s) {
    for (int i = 0; i < kCount; ++i) targets.push_back(&s.create_object("d").add<Delayed>());
  });
  t.frame(kFrame);
  for (auto _ : state) {
    for (Delayed* d : targets) d->invoke(&Delayed::fire, 0.01);
    t.frame(kFrame);
  }
  if (targets.front()->fired != static_cast<int>(state.iterations())) state.SkipWithError("calls did not fire");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Schedule_and_fire_10k_delayed_calls)->Unit(benchmark::kMicrosecond);

// One frame in which 10,000 waiting sequences resume (and wait again).
void BM_FrameResuming10kSequences(benchmark::State& state) {
  test::TestEngine t;
  std::vector<Waiter*> waiters;
  t.load([&](engine::Scene& s) {
    for (int i = 0; i < kCount; ++i) waiters.push_back(&s.create_object("w").add<Waiter>());
  });
  t.frame(kFrame);
  for (Waiter* w : waiters) w->start_sequence(w->loop());
  for (auto _ : state) t.frame(kFrame);
  if (waiters.front()->resumes != static_cast<int>(state.iterations())) state.SkipWithError("sequences did not resume");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FrameResuming10kSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

class Sought : public engine::Component {};

// Looking up the one component of a class and every component of another among 10,000 others
// (what a per-frame partner lookup costs a crowded scene).
void BM_FindFirstAndAllAmong10k(benchmark::State& state) {
  test::TestEngine t;
  t.load([](engine::Scene& s) {
    for (int i = 0; i < kCount; ++i) s.create_object("c").add<Trivial>();
    s.create_object("sought").add<Sought>();
  });
  t.frame(kFrame);
  std::size_t found = 0;
  for (auto _ : state) {
    if (t.scene().find_first<Sought>() != nullptr) ++found;
    found += t.scene().find_all<Sought>().size();
  }
  if (found != 2 * static_cast<std::size_t>(state.iterations())) state.SkipWithError("lookups missed");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FindFirstAndAllAmong10k)->Unit(benchmark::kMicrosecond);
