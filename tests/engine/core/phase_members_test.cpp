// Each frame phase calls only the components that have that call, from a list the scene
// keeps; what changes during a phase (enabled, disabled, deactivated by an earlier
// component) is seen at the moment each component's turn comes, as with a walk over all.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "test_engine.hpp"

namespace {

using engine::Component;
using engine::Object;
using engine::Scene;

// Counts its updates; only has update().
class Counter : public Component {
 public:
  int updates = 0;

 protected:
  void update() override { ++updates; }
};

// Only has late_update().
class LateCounter : public Component {
 public:
  int late = 0;

 protected:
  void late_update() override { ++late; }
};

// In its update, runs what the test gives it: it comes first in creation order.
class Switcher : public Component {
 public:
  std::function<void()> act;

 protected:
  void update() override {
    if (act) act();
  }
};

struct Fixture {
  test::TestEngine t;
  Switcher* first = nullptr;
  Counter* a = nullptr;
  Counter* b = nullptr;
  LateCounter* late = nullptr;
  Object* b_object = nullptr;
  Fixture() {
    t.load([&](Scene& s) {
      first = &s.create_object("first").add<Switcher>();
      a = &s.create_object("a").add<Counter>();
      b_object = &s.create_object("b");
      b = &b_object->add<Counter>();
      late = &s.create_object("late").add<LateCounter>();
    });
    t.frames(3);
  }
};

TEST(PhaseMembers, ChangesByAnEarlierComponentInTheSamePhaseCountAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> change;  // made by the first component during an update
    int a_updates, b_updates;              // in the frame of the change
  };
  const Case cases[] = {
      {"nothing changes", [](Fixture&) {}, 1, 1},
      {"a disabled", [](Fixture& f) { f.a->set_enabled(false); }, 0, 1},
      {"b's object deactivated", [](Fixture& f) { f.b_object->set_active(false); }, 1, 0},
      {"both disabled",
       [](Fixture& f) {
         f.a->set_enabled(false);
         f.b->set_enabled(false);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_EQ(f.a->updates, 3) << c.what;
    const int a_before = f.a->updates;
    const int b_before = f.b->updates;
    f.first->act = [&] { c.change(f); };
    f.t.frame();
    EXPECT_EQ(f.a->updates - a_before, c.a_updates) << c.what;
    EXPECT_EQ(f.b->updates - b_before, c.b_updates) << c.what;
  }
}

TEST(PhaseMembers, AComponentEnabledByAnEarlierOneIsCalledInThatPhaseAndAfterManyIdleFrames) {
  Fixture f;
  f.a->set_enabled(false);
  f.b_object->set_active(false);
  f.t.frames(20);
  const int a_before = f.a->updates;
  const int b_before = f.b->updates;
  f.first->act = [&] {
    f.a->set_enabled(true);
    f.b_object->set_active(true);
    f.first->act = nullptr;
  };
  f.t.frame();
  EXPECT_EQ(f.a->updates - a_before, 1) << "enabled before its turn: called in the same phase";
  EXPECT_EQ(f.b->updates - b_before, 1) << "reactivated before its turn: called in the same phase";
  f.t.frames(5);
  EXPECT_EQ(f.a->updates - a_before, 6);
  EXPECT_EQ(f.late->late, 29) << "a component with only a late update keeps getting it";
}

TEST(PhaseMembers, ComponentsSpawnedDuringAPhaseJoinItFromTheirFirstFrameInCreationOrder) {
  Fixture f;
  std::vector<std::string> order;
  class Named : public Component {
   public:
    std::vector<std::string>* order = nullptr;
    std::string name;

   protected:
    void update() override { order->push_back(name); }
  };
  f.first->act = [&] {
    Object& o = f.t.scene().create_object("spawned");
    auto& n = o.add<Named>();
    n.order = &order;
    n.name = "spawned" + std::to_string(order.size());
  };
  f.t.frame();
  EXPECT_TRUE(order.empty()) << "a spawned component starts in the next frame";
  f.first->act = nullptr;
  f.t.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"spawned0"}));
}

}  // namespace
