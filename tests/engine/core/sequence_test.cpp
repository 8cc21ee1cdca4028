// Timed sequences: waits, nesting, time scale, and their death with their component.

#include <gtest/gtest.h>

#include "test_engine.hpp"

namespace {

using engine::Scene;
using engine::Sequence;

class Sequencer : public engine::Component {
 public:
  std::vector<std::string> journal;
  bool hold = true;
  int while_tests = 0;

  // Adds the frame number, so a journal shows both the order of the steps and the frame each ran
  // in, as in "before@1".
  void note(const std::string& what) { journal.push_back(what + "@" + std::to_string(engine().clock().frame_count())); }
  Sequence wait_zero() {
    note("before");
    co_await engine::wait_seconds(0.0);
    note("after");
  }
  Sequence wait_seconds(double s) {
    co_await engine::wait_seconds(s);
    note("done");
  }
  // The condition reads hold through this at each test, so a test case can release the wait from
  // outside by changing the member.
  Sequence wait_while_held() {
    co_await engine::wait_while([this] {
      ++while_tests;
      return hold;
    });
    note("released");
  }
  Sequence child() {
    note("child-begin");
    co_await engine::wait_seconds(0.5);
    note("child-end");
  }
  Sequence parent() {
    note("parent-begin");
    // Starting the child runs it up to its first wait before the parent suspends, so "child-begin"
    // falls in the same frame as "parent-begin".
    co_await engine::wait_for(start_sequence(child()));
    note("parent-end");
  }
  Sequence instant_child() {
    note("instant");
    // Makes this function a coroutine although it waits for nothing; it is finished by the time
    // start_sequence returns.
    co_return;
  }
  Sequence parent_of_instant() {
    co_await engine::wait_for(start_sequence(instant_child()));
    note("parent-after-instant");
  }
  Sequence stops_itself() {
    note("stopping");
    object().set_active(false);  // ends every sequence of this component, this one included
    note("still-running-until-the-next-wait");
    co_await engine::next_frame();
    // Reached only if the sequence were resumed after its component had lost it.
    note("never");
  }
  Sequence forever() {
    for (;;) {
      co_await engine::next_frame();
      note("tick");
    }
  }
};

struct Fixture {
  test::TestEngine t;
  Sequencer* s = nullptr;
  engine::Object* object = nullptr;
  Fixture() {
    t.load([&](Scene& scene) {
      object = &scene.create_object("s");
      s = &object->add<Sequencer>();
    });
    t.frame();  // frame 1: started
  }
};

TEST(Sequences, AWaitOfZeroSecondsResumesInTheNextFrame) {
  Fixture f;
  f.s->start_sequence(f.s->wait_zero());
  f.t.frames(2);
  EXPECT_EQ(f.s->journal, (std::vector<std::string>{"before@1", "after@2"}));
}

TEST(Sequences, AWaitOfSecondsCountsScaledGameTime) {
  struct Case {
    double seconds;
    double time_scale;
    std::string expected;  // frame of 0.1 s in which it resumes, counted from frame 1
  };
  const Case cases[] = {
      {0.5, 1.0, "done@6"},   // started at t=0.1, due at 0.6
      {0.5, 0.5, "done@11"},  // half speed: 0.05 s per frame
      {0.05, 1.0, "done@2"},  // shorter than a frame
  };
  // The fixture has used frame 1, so 0.5 s at full speed takes five more frames and ends in frame
  // 6; at half speed it takes ten and ends in frame 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Fixture f;
    f.t.engine.clock().set_time_scale(c.time_scale);
    f.s->start_sequence(f.s->wait_seconds(c.seconds));
    f.t.frames(20);
    // Compares the whole journal after 20 frames, so a second resume would fail as well as a wrong
    // frame.
    EXPECT_EQ(f.s->journal, (std::vector<std::string>{c.expected}));
  }
}

TEST(Sequences, TimeScaleZeroHoldsAWaitForever) {
  Fixture f;
  f.s->start_sequence(f.s->wait_seconds(0.2));
  // Set after the wait began: the scale counts frame by frame and is not fixed at the start.
  f.t.engine.clock().set_time_scale(0.0);
  f.t.frames(100);
  EXPECT_TRUE(f.s->journal.empty());
  f.t.engine.clock().set_time_scale(1.0);
  // The wait still needs its full 0.2 s, two frames at normal speed; the third is to spare.
  f.t.frames(3);
  EXPECT_EQ(f.s->journal.size(), 1u);
}

TEST(Sequences, AWaitWhileIsTestedOncePerFrameFromTheNextFrame) {
  Fixture f;
  f.s->start_sequence(f.s->wait_while_held());
  EXPECT_EQ(f.s->while_tests, 0);
  f.t.frames(4);
  EXPECT_EQ(f.s->while_tests, 4);
  f.s->hold = false;
  f.t.frame();
  EXPECT_EQ(f.s->while_tests, 5);
  // One frame in the fixture, four held and one released make frame 6.
  EXPECT_EQ(f.s->journal, (std::vector<std::string>{"released@6"}));
  f.t.frames(3);
  EXPECT_EQ(f.s->while_tests, 5) << "no more tests once it has resumed";
}

TEST(Sequences, WaitingForAnotherSequenceResumesTheMomentItFinishes) {
  Fixture f;
  f.s->start_sequence(f.s->parent());
  f.t.frames(10);
  EXPECT_EQ(f.s->journal, (std::vector<std::string>{"parent-begin@1", "child-begin@1", "child-end@6", "parent-end@6"}));

  Fixture g;
  g.s->start_sequence(g.s->parent_of_instant());
  // No frame is run after the start: both lines must be written inside start_sequence itself.
  EXPECT_EQ(g.s->journal, (std::vector<std::string>{"instant@1", "parent-after-instant@1"}))
      << "a sequence that already finished is not waited for";
}

TEST(Sequences, SeveralRunAtOnceAndAllDieWithTheirComponent) {
  Fixture f;
  f.s->start_sequence(f.s->forever());
  f.s->start_sequence(f.s->forever());
  f.s->start_sequence(f.s->parent());
  EXPECT_EQ(f.s->running_sequence_count(), 4u);  // parent and child included
  f.t.frames(2);
  // Each of the two endless sequences ticks once in frame 3, so neither holds up the other.
  EXPECT_EQ(std::count(f.s->journal.begin(), f.s->journal.end(), "tick@3"), 2);
  f.t.scene().destroy(*f.object);
  f.t.frames(2);  // removed at the end of the first, forgotten by the runner in the second
  EXPECT_EQ(f.t.engine.sequences().suspended_count(), 0u);
}

TEST(Sequences, DeactivatingTheObjectEndsThemEvenFromInsideOne) {
  Fixture f;
  f.s->start_sequence(f.s->forever());
  engine::SequenceRef self_stopper = f.s->start_sequence(f.s->stops_itself());
  // The body ran on past the deactivation to its next wait, yet the reference handed back already
  // reads as ended.
  EXPECT_FALSE(self_stopper.running());
  EXPECT_EQ(f.s->running_sequence_count(), 0u);
  // Active again, the component does not get its old sequences back: the journal has neither
  // "tick" nor "never".
  f.object->set_active(true);
  f.t.frames(3);
  EXPECT_EQ(f.s->journal, (std::vector<std::string>{"stopping@1", "still-running-until-the-next-wait@1"}));
}

TEST(Sequences, AStartOnAnInactiveObjectEndsAtOnce) {
  Fixture f;
  f.object->set_active(false);
  // This sequence notes nothing before its first wait, so the empty journal below shows that it
  // was not resumed, even once the object is active again.
  engine::SequenceRef ref = f.s->start_sequence(f.s->forever());
  EXPECT_FALSE(ref.running());
  f.object->set_active(true);
  f.t.frames(2);
  EXPECT_TRUE(f.s->journal.empty());
}

}  // namespace
