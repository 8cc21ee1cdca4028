// The order of lifecycle calls inside a frame and across the first frames.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/main_thread_queue.hpp"
#include "recorder.hpp"
#include "test_engine.hpp"
#include "web_skips.hpp"

namespace {

using engine::Object;
using engine::Scene;
using test::Journal;
using test::Recorder;

// Schedules a delayed call in awake and runs a sequence from start, so that the frame phases
// between update and late_update show in the journal.
class PhaseProbe : public Recorder {
 public:
  using Recorder::Recorder;
  void awake() override {
    Recorder::awake();
    invoke(&PhaseProbe::delayed, 0.0);
  }
  void start() override {
    Recorder::start();
    start_sequence(run());
  }
  engine::Sequence run() {
    note("sequence-begin");
    co_await engine::next_frame();
    note("sequence-resumed");
  }
};

TEST(FrameOrder, FirstFramesCallEveryPhaseInOrder) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  t.load([&](Scene& s) {
    s.create_object("a").add<Recorder>(j, "A");
    s.create_object("b").add<PhaseProbe>(j, "B");
  });
  t.engine.set_render_callback([&](Scene&) { j.push_back("render"); });
  EXPECT_EQ(j, (Journal{"A:awake", "B:awake"})) << "awake runs while the scene is built";

  j.clear();
  t.frame(0.02);  // exactly one fixed step
  EXPECT_EQ(j, (Journal{"A:start", "B:start", "B:sequence-begin", "A:fixed", "B:fixed", "A:update", "B:update", "B:delayed",
                        "A:late", "B:late", "render"}));

  j.clear();
  t.frame(0.01);  // no fixed step is due yet
  EXPECT_EQ(j, (Journal{"A:update", "B:update", "B:sequence-resumed", "A:late", "B:late", "render"}));
}

// Spawns a recorder from its first update, another from its awake.
class Spawner : public Recorder {
 public:
  Spawner(Journal& j, std::string name, bool spawn_in_awake) : Recorder(j, std::move(name)), in_awake_(spawn_in_awake) {}
  void awake() override {
    Recorder::awake();
    if (in_awake_) spawn("W");
  }
  void update() override {
    Recorder::update();
    if (!spawned_ && !in_awake_) spawn("U");
    spawned_ = true;
  }
  void spawn(const std::string& child_name) {
    Journal* journal = &this->journal();
    scene().instantiate({child_name, [journal, child_name](Object& root) { root.add<Recorder>(*journal, child_name); }}, {},
                        glm::quat(1, 0, 0, 0));
  }

 private:
  bool in_awake_;
  bool spawned_ = false;
};

TEST(FrameOrder, StartComesBeforeTheFirstUpdateAlsoForSpawnedComponents) {
  struct Case {
    bool spawn_in_awake;
    Journal first_frame;
    Journal second_frame;
  };
  const Case cases[] = {
      // Spawned while the scene is built: starts in the scene's first frame.
      {true, {"P:start", "W:start", "P:update", "W:update"}, {"P:update", "W:update"}},
      // Spawned during an update: awakes at once, starts in the next frame.
      {false, {"P:start", "P:update", "U:awake"}, {"U:start", "P:update", "U:update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spawn_in_awake ? "spawned from awake" : "spawned from update");
    Journal j;  // outlives the engine: components write to it until they go
    test::TestEngine t;
    Journal filtered;
    t.load([&](Scene& s) { s.create_object("p").add<Spawner>(j, "P", c.spawn_in_awake); });
    auto only_start_update_awake = [&] {
      filtered.clear();
      for (const auto& line : j) {
        if (line.find(":start") != std::string::npos || line.find(":update") != std::string::npos ||
            (line.find(":awake") != std::string::npos && line != "P:awake" && line != "W:awake"))
          filtered.push_back(line);
      }
      j.clear();
      return filtered;
    };
    j.clear();
    t.frame();
    EXPECT_EQ(only_start_update_awake(), c.first_frame);
    t.frame();
    EXPECT_EQ(only_start_update_awake(), c.second_frame);
  }
}

TEST(FrameOrder, AnInactiveObjectWakesWhenActivatedAndStartsInTheNextFrame) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  Object* variant = nullptr;
  t.load([&](Scene& s) {
    variant = &s.create_object("variant");
    variant->set_active(false);
    s.create_object("spawner", variant).add<Recorder>(j, "S");
  });
  t.frames(3);
  EXPECT_TRUE(j.empty()) << "a component under an inactive parent is not even created";

  variant->set_active(true);
  EXPECT_EQ(j, (Journal{"S:awake"}));
  j.clear();
  t.frame();
  EXPECT_EQ(test::without_fixed(j), (Journal{"S:start", "S:update", "S:late"}));

  j.clear();
  variant->set_active(false);
  t.frame();
  variant->set_active(true);
  t.frame();
  EXPECT_EQ(test::without_fixed(j), (Journal{"S:update", "S:late"})) << "awake and start run once in a component's life";
}

TEST(FrameOrder, ADisabledComponentGetsNoUpdatesButItsDelayedCallsRun) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  Recorder* r = nullptr;
  t.load([&](Scene& s) { r = &s.create_object("r").add<Recorder>(j, "R"); });
  t.frame();
  r->set_enabled(false);
  r->invoke(&Recorder::delayed, 0.15);
  j.clear();
  t.frames(3);
  EXPECT_EQ(test::without_fixed(j), (Journal{"R:delayed"}));
  r->set_enabled(true);
  j.clear();
  t.frame();
  EXPECT_EQ(test::without_fixed(j), (Journal{"R:update", "R:late"}));
}

TEST(FrameOrder, ADisabledComponentStartsOnlyOnceEnabled) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  Recorder* r = nullptr;
  t.load([&](Scene& s) {
    r = &s.create_object("r").add<Recorder>(j, "R");
    r->set_enabled(false);
  });
  j.clear();
  t.frames(2);
  EXPECT_TRUE(j.empty());
  r->set_enabled(true);
  t.frame();
  EXPECT_EQ(test::without_fixed(j), (Journal{"R:start", "R:update", "R:late"}));
}

TEST(FrameOrder, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  struct Case {
    double time_scale;
    int frames;
    double frame_seconds;
    int expected_fixed_steps;
  };
  const Case cases[] = {
      {1.0, 10, 0.1, 50},  // 1 s of game time
      {0.5, 10, 0.1, 25},  // half speed
      {0.0, 10, 0.1, 0},   // time stands still
      {1.0, 3, 0.01, 1},   // 0.03 s: one step, 0.01 s carried over
      {2.0, 1, 0.25, 25},  // a long frame at double speed catches up in one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("time scale " + std::to_string(c.time_scale));
    Journal j;  // outlives the engine: components write to it until they go
    test::TestEngine t;
    t.load([&](Scene& s) { s.create_object("r").add<Recorder>(j, "R"); });
    t.engine.clock().set_time_scale(c.time_scale);
    t.frames(c.frames, c.frame_seconds);
    EXPECT_EQ(std::count(j.begin(), j.end(), "R:fixed"), c.expected_fixed_steps);
    EXPECT_EQ(std::count(j.begin(), j.end(), "R:update"), c.frames) << "frames run whatever the time scale";
  }
}

// An engine system that writes its phase into a journal, with the frame number (one type per
// tag: an engine has one system of each type).
template <int Tag>
class EngineProbe : public engine::EngineSystem {
 public:
  EngineProbe(Journal& j, std::string name) : journal_(&j), name_(std::move(name)) {}
  void frame_begin(engine::Engine& e) override {
    journal_->push_back(name_ + ":frame_begin@" + std::to_string(e.clock().frame_count()));
  }

 private:
  Journal* journal_;
  std::string name_;
};

TEST(FrameOrder, EngineSystemsRunFirstInEveryFrameInTheOrderTheyWereAdded) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  t.engine.add_system(std::make_unique<EngineProbe<1>>(j, "E1"));
  t.frame();
  EXPECT_EQ(j, (Journal{"E1:frame_begin@1"})) << "the phase runs while no scene is loaded";
  j.clear();

  t.engine.register_scene(1, "second", [&](Scene& s) { s.create_object("c").add<PhaseProbe>(j, "C"); });
  t.load([&](Scene& s) { s.create_object("b").add<PhaseProbe>(j, "B"); });
  t.engine.add_system(std::make_unique<EngineProbe<2>>(j, "E2"));
  t.engine.set_render_callback([&](Scene&) { j.push_back("render"); });
  j.clear();
  t.frame(0.02);
  EXPECT_EQ(test::without_fixed(j), (Journal{"E1:frame_begin@2", "E2:frame_begin@2", "B:start", "B:sequence-begin",
                                             "B:update", "B:delayed", "B:late", "render"}))
      << "after the clock advanced, before every component";

  // A load asked for in a frame happens at its end; the engine systems stay, and run first
  // in the new scene's first frame too.
  t.engine.load_scene(1);
  j.clear();
  t.frame(0.02);
  EXPECT_EQ(test::without_fixed(j), (Journal{"E1:frame_begin@3", "E2:frame_begin@3", "C:start", "C:sequence-begin",
                                             "C:update", "C:delayed", "C:late", "render"}));
  EXPECT_NE(t.engine.system<EngineProbe<2>>(), nullptr);
}

TEST(FrameOrder, TheInputLatchesBeforeAnyComponentReadsIt) {
  class Reader : public engine::Component {
   public:
    int presses = 0;
    void update() override { presses += engine().input().pressed(engine::Key::Space); }
  };
  test::TestEngine t;
  Reader* r = nullptr;
  t.load([&](Scene& s) { r = &s.create_object("r").add<Reader>(); });
  t.input.key_down(engine::Key::Space);
  t.frame();
  t.frame();
  EXPECT_EQ(r->presses, 1) << "a press shows in the one frame after it came";
}

TEST(FrameOrder, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheStartOfTheNextFrame) {
  SKIP_WITHOUT_THREADS();
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  auto& queue = t.engine.add_system(std::make_unique<engine::MainThreadQueue>());
  t.load([&](Scene& s) { s.create_object("a").add<Recorder>(j, "A"); });
  t.frame();
  bool on_main_thread = false;
  std::thread sdk([&] {
    queue.post([&] {
      on_main_thread = t.engine.on_main_thread();
      j.push_back("sdk:reward");
      queue.post([&] { j.push_back("sdk:closed"); });  // posted while emptying: the next frame
    });
  });
  sdk.join();
  EXPECT_EQ(queue.pending(), 1u);
  j.clear();
  t.frame(0.01);
  EXPECT_EQ(test::without_fixed(j), (Journal{"sdk:reward", "A:update", "A:late"}));
  EXPECT_TRUE(on_main_thread);
  j.clear();
  t.frame(0.01);
  EXPECT_EQ(test::without_fixed(j), (Journal{"sdk:closed", "A:update", "A:late"}));
}

TEST(FrameOrder, OnlyTheThreadThatMadeTheEngineIsItsMainThread) {
  SKIP_WITHOUT_THREADS();
  test::TestEngine t;
  t.load([](Scene& s) { s.create_object("a"); });
  EXPECT_TRUE(t.engine.on_main_thread());
  bool elsewhere = true;
  std::thread([&] { elsewhere = t.engine.on_main_thread(); }).join();
  EXPECT_FALSE(elsewhere);
#ifndef NDEBUG
  // Debug builds stop a frame, or a change to the scene, made on another thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([&] { t.frame(); }).join(), "main thread|thread that made the engine");
  EXPECT_DEATH(std::thread([&] { t.scene().create_object("b"); }).join(), "main thread");
  EXPECT_DEATH(std::thread([&] { t.scene().root(0).set_active(false); }).join(), "main thread");
#endif
}

}  // namespace
