// Delayed calls of a component's own methods, in scaled game time.

#include <gtest/gtest.h>

#include "recorder.hpp"
#include "test_engine.hpp"

namespace {

using engine::Scene;
using test::Journal;

class Caller : public engine::Component {
 public:
  std::vector<double> fired_at;  // game time of each call
  std::vector<std::int64_t> fired_in_frame;
  void fire() {
    fired_at.push_back(engine().clock().time_seconds());
    fired_in_frame.push_back(engine().clock().frame_count());
  }
  void chain() {
    fire();
    invoke(&Caller::fire, 0.0);
  }
};

struct Fixture {
  test::TestEngine t;
  Caller* caller = nullptr;
  engine::Object* object = nullptr;
  Fixture() {
    t.load([&](Scene& s) {
      object = &s.create_object("caller");
      caller = &object->add<Caller>();
    });
  }
};

TEST(DelayedCalls, RunInTheFirstFrameAtOrAfterTheirDueTime) {
  struct Case {
    double delay;
    double frame_seconds;
    double expected_time;
  };
  const Case cases[] = {
      {1.5, 0.1, 1.5},       // due exactly on a frame
      {1.5, 0.4, 1.6},       // due between frames: the frame after
      {1.5, 1.0 / 60, 1.5},  // 90 frames of 1/60 s reach 1.5 s exactly
      {0.0, 0.1, 0.1},       // no delay: the next frame
      {-3.0, 0.1, 0.1},      // a negative delay acts as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + " frames of " + std::to_string(c.frame_seconds));
    Fixture f;
    f.caller->invoke(&Caller::fire, c.delay);  // scheduled at game time 0, before the first frame
    f.t.frames(static_cast<int>(3.0 / c.frame_seconds) + 1, c.frame_seconds);
    ASSERT_EQ(f.caller->fired_at.size(), 1u);
    EXPECT_NEAR(f.caller->fired_at[0], c.expected_time, 1e-6);
  }
}

TEST(DelayedCalls, ALaterCallNeverCancelsAnEarlierOne) {
  Fixture f;
  f.caller->invoke(&Caller::fire, 0.5);
  f.t.frames(3);  // t = 0.3
  f.caller->invoke(&Caller::fire, 0.5);
  f.t.frames(10);
  ASSERT_EQ(f.caller->fired_at.size(), 2u);
  EXPECT_NEAR(f.caller->fired_at[0], 0.5, 1e-9);
  EXPECT_NEAR(f.caller->fired_at[1], 0.8, 1e-9);
}

TEST(DelayedCalls, AZeroDelayScheduledByACallRunsInTheNextFrameNotThisOne) {
  Fixture f;
  f.caller->invoke(&Caller::chain, 0.2);
  f.t.frames(4);
  ASSERT_EQ(f.caller->fired_in_frame.size(), 2u);
  EXPECT_EQ(f.caller->fired_in_frame[1], f.caller->fired_in_frame[0] + 1);
}

TEST(DelayedCalls, TimeScaleZeroHoldsThemAndTimeScaleOneReleasesThem) {
  Fixture f;
  f.caller->invoke(&Caller::fire, 0.25);
  f.t.frame();
  f.t.engine.clock().set_time_scale(0.0);
  f.t.frames(50);
  EXPECT_TRUE(f.caller->fired_at.empty());
  f.t.engine.clock().set_time_scale(1.0);
  f.t.frames(2);
  EXPECT_EQ(f.caller->fired_at.size(), 1u);
}

TEST(DelayedCalls, AreDroppedWhenTheComponentGoesOrItsObjectIsInactive) {
  {
    Fixture f;
    f.caller->invoke(&Caller::fire, 0.3);
    f.t.scene().destroy(*f.object);
    f.t.frames(5);  // nothing to observe but the absence of a crash (ASan checks the rest)
    EXPECT_EQ(f.t.engine.calls().pending_count(), 0u);
  }
  {
    Fixture f;
    f.caller->invoke(&Caller::fire, 0.3);
    f.t.frames(1);
    f.object->set_active(false);
    f.t.frames(5);
    f.object->set_active(true);
    f.t.frames(5);
    EXPECT_TRUE(f.caller->fired_at.empty()) << "a call that fell due while the object was inactive is gone";
  }
}

TEST(DelayedCalls, ManyCallsWithTheSameDueTimeRunInTheOrderTheyWereScheduled) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  std::vector<test::Recorder*> recorders;
  t.load([&](Scene& s) {
    for (int i = 0; i < 5; ++i) recorders.push_back(&s.create_object("r").add<test::Recorder>(j, std::to_string(i)));
  });
  for (int i = 4; i >= 0; --i) recorders[static_cast<std::size_t>(i)]->invoke(&test::Recorder::delayed, 0.2);
  recorders[2]->invoke(&test::Recorder::delayed, 0.1);
  j.clear();
  t.frames(3);
  Journal delayed;
  for (const auto& line : j)
    if (line.ends_with(":delayed")) delayed.push_back(line);
  EXPECT_EQ(delayed, (Journal{"2:delayed", "4:delayed", "3:delayed", "2:delayed", "1:delayed", "0:delayed"}));
}

}  // namespace
