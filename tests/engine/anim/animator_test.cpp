// Animation controllers: parameters, transitions, exit times, play-from-start, state
// behaviours, poses and unknown names.

#include <functional>

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "test_engine.hpp"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::ConditionMode;
using engine::Object;
using engine::ParameterKind;
using engine::Scene;

// Steps an engine by 0.1 s a frame and checks which animation state is current, how far it has run
// and where its one posed part stands. rig() builds the controller and Fixture puts it on an
// object with a child named Barrel. Tests then set parameters or call play and play_overlay
// between frames; the effect on state and pose shows after the next frame, so a frame has to pass
// before the check. The behaviours write state names into one shared vector, which lets tests
// count entries.
class CountEntries : public engine::StateBehaviour {
 public:
  explicit CountEntries(std::vector<std::string>* log) : log_(log) {}
  void on_state_enter(Animator&, const engine::AnimState& state) override { log_->push_back(state.name); }

 private:
  // Not owned: the vector has to outlive each behaviour that writes to it.
  std::vector<std::string>* log_;
};

// A rig-like controller: Idle, Walk (bool), Inspect (trigger), Fire, a three-state reload chain.
std::shared_ptr<AnimatorController> rig(std::vector<std::string>* entries) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "rig";
  c->parameters = {{"Walk", ParameterKind::boolean}, {"Inspect", ParameterKind::trigger}};
  auto counted = [entries](std::string name, float length, bool loop = false) {
    engine::AnimState s{.name = std::move(name), .length_seconds = length, .loop = loop};
    // A behaviour is stored as a factory, so the controller itself holds no behaviour objects;
    // each call makes a fresh CountEntries on the same vector.
    s.behaviours.push_back([entries] { return std::make_unique<CountEntries>(entries); });
    return s;
  };
  // The order matters: the poses below are attached by index, 1 for Walk and 3 for Fire.
  // Transitions refer to states by name, so a spelling used here has to be the same there and in
  // the tests.
  c->states = {counted("Idle", 1.0f, true),  counted("Walk", 0.8f, true),  counted("Inspect", 0.5f),
               counted("Fire", 0.4f),        counted("Reload Open", 0.5f), counted("Inser Shell", 0.3f),
               counted("Reload Close", 0.4f)};
  // Key times are fractions of the state's length and positions are offsets from the part's rest:
  // 0.5 is 0.2 s into the 0.4 s Fire, where a barrel resting at z = 1 stands at 0.9.
  c->states[3].pose = {{"Barrel", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, -0.1f}, {-10, 0, 0}}, {1.0f, {0, 0, 0}}}}};
  c->states[1].pose = {{"Barrel", {{0.0f, {0.2f, 0, 0}}, {1.0f, {0.2f, 0, 0}}}}};  // Walk holds the barrel aside
  // A kick of the barrel up and back, 0.4 s long, peaking half way.
  c->overlays = {{.name = "Kick",
                  .length_seconds = 0.4f,
                  .pose = {{"Barrel", {{0.0f, {}, {}}, {0.5f, {0, 0.1f, 0}, {-20, 0, 0}}, {1.0f, {}, {}}}}}}};
  auto when = [](std::string from, std::string to, engine::Condition condition, float blend) {
    return engine::AnimTransition{
        .from = std::move(from), .to = std::move(to), .conditions = {std::move(condition)}, .blend_seconds = blend};
  };
  // No condition: the transition waits for normalised time 1, the end of the state, and blends
  // over 0 s, so the next state is current at once.
  auto after = [](std::string from, std::string to) {
    return engine::AnimTransition{.from = std::move(from), .to = std::move(to), .exit_time = 1.0f, .blend_seconds = 0.0f};
  };
  // Walk to Idle is the one transition with a blend, which the first test relies on. Nothing leads
  // into Fire or Reload Open, so tests reach them with play().
  c->transitions = {
      when("Idle", "Walk", {"Walk", ConditionMode::is_true}, 0.0f),
      when("Walk", "Idle", {"Walk", ConditionMode::is_false}, 0.3f),
      when("Idle", "Inspect", {"Inspect", ConditionMode::trigger}, 0.0f),
      after("Inspect", "Idle"),
      after("Fire", "Idle"),
      after("Reload Open", "Inser Shell"),
      after("Inser Shell", "Reload Close"),
      after("Reload Close", "Idle"),
  };
  return c;
}

// Member order counts: destruction runs backwards, so t and its behaviours go before the entries
// they point to.
struct Fixture {
  std::vector<std::string> entries;  // outlives the engine
  test::TestEngine t;
  Animator* anim = nullptr;
  Object* barrel = nullptr;
  Fixture() {
    auto controller = rig(&entries);
    t.load([&](Scene& s) {
      Object& root = s.create_object("rig");
      barrel = &s.create_object("Barrel", &root);
      barrel->set_local_position({0, 0, 1});
      anim = &root.add<Animator>(controller);
    });
    t.frame(0.1);
  }
};

TEST(Animator, BoolParametersDriveTransitionsFromTheNextFrame) {
  Fixture f;
  EXPECT_TRUE(f.anim->is_state("Idle"));
  f.anim->set_bool("Walk", true);
  EXPECT_TRUE(f.anim->is_state("Idle")) << "evaluated after the frame's updates";
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->is_state("Walk"));
  f.anim->set_bool("Walk", false);
  // The blend begins in this frame; the three frames after it add up to its 0.3 s.
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->in_transition());
  EXPECT_TRUE(f.anim->is_state("Walk")) << "during the 0.3 s blend the state being left is current";
  f.t.frames(3, 0.1);
  EXPECT_FALSE(f.anim->in_transition());
  EXPECT_TRUE(f.anim->is_state("Idle"));
}

TEST(Animator, ABoolSetByItsIdActsAsBySetByName) {
  Fixture f;
  const int walk = f.anim->parameter_id("Walk");
  ASSERT_GE(walk, 0);
  f.anim->set_bool(walk, true);
  EXPECT_TRUE(f.anim->get_bool("Walk"));
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->is_state("Walk"));
  // Starts after the valid lookup, so the two lines counted at the end come from 'Run' and
  // 'Inspect' alone: passing the id -1 to set_bool adds no third.
  engine::LogCapture capture;
  const int missing = f.anim->parameter_id("Run");
  f.anim->set_bool(missing, true);                          // ignored
  f.anim->set_bool(f.anim->parameter_id("Inspect"), true);  // a trigger: reported, not set
  EXPECT_EQ(missing, -1);
  EXPECT_FALSE(f.anim->trigger_set("Inspect"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "no parameter 'Run'"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "no bool parameter 'Inspect'"));
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(Animator, ATriggerFiresOnceAndIsConsumed) {
  Fixture f;
  f.anim->set_trigger("Inspect");
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->is_state("Inspect"));
  EXPECT_FALSE(f.anim->trigger_set("Inspect"));
  // One second is twice the 0.5 s of Inspect: time to fall back to Idle, and to enter again if the
  // trigger had stayed set.
  f.t.frames(10, 0.1);
  EXPECT_TRUE(f.anim->is_state("Idle"));
  EXPECT_EQ(std::count(f.entries.begin(), f.entries.end(), "Inspect"), 1);
}

TEST(Animator, ExitTimeTransitionsRunAThreeStateReloadChainBackToIdle) {
  Fixture f;
  f.anim->play("Reload Open");
  std::vector<std::string> seen;
  // The frame that enters a state leaves it at time 0, so Reload Open is seen five times, at 0 to
  // 0.4 s, and the frame that reaches 0.5 s already reports the next. The chain gives 5 + 3 + 4 =
  // 12 entries, then Idle fills the last four.
  for (int i = 0; i < 16; ++i) {
    f.t.frame(0.1);
    seen.push_back(f.anim->current_state());
  }
  // 0.5 s open, 0.3 s shell, 0.4 s close (each left in the frame its time reaches 1).
  const std::vector<std::string> expected = {"Reload Open",  "Reload Open",  "Reload Open",  "Reload Open",
                                             "Reload Open",  "Inser Shell",  "Inser Shell",  "Inser Shell",
                                             "Reload Close", "Reload Close", "Reload Close", "Reload Close",
                                             "Idle",         "Idle",         "Idle",         "Idle"};
  EXPECT_EQ(seen, expected);
}

TEST(Animator, PlayingTheStateThatPlaysRestartsItAndEntersAgain) {
  Fixture f;
  f.anim->play("Fire");
  f.t.frames(3, 0.1);
  EXPECT_NEAR(f.anim->normalized_time(), 0.5f, 1e-4f);  // 0.2 s of 0.4 s after the frame it began in
  f.anim->play("Fire");
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->is_state("Fire"));
  EXPECT_EQ(f.anim->normalized_time(), 0.0f);
  EXPECT_EQ(std::count(f.entries.begin(), f.entries.end(), "Fire"), 2) << "one behaviour run per entry";
}

TEST(Animator, APosesItsPartsAndReturnsThemToRest) {
  Fixture f;
  f.anim->play("Fire");
  f.t.frame(0.1);  // entered at time 0
  f.t.frame(0.1);  // 0.25: on the way back
  f.t.frame(0.1);  // 0.5: full recoil
  EXPECT_NEAR(f.barrel->local_position().z, 0.9f, 1e-4f);
  // The dot product with the identity is the cosine of half the angle: for the 10 degree recoil
  // that is cos 5°, about 0.996 and under the bound, while an unturned barrel gives 1.
  EXPECT_LT(glm::dot(f.barrel->local_rotation(), glm::quat(1, 0, 0, 0)), 0.999f);
  f.t.frames(4, 0.1);  // back in Idle, which has no track for the barrel
  EXPECT_NEAR(f.barrel->local_position().z, 1.0f, 1e-5f);
}

TEST(Animator, AnOverlayAddsToThePoseForItsLengthThenEndsWithoutTouchingStateOrParameters) {
  Fixture f;
  f.anim->set_bool("Walk", true);
  f.t.frame(0.1);
  ASSERT_TRUE(f.anim->is_state("Walk"));
  f.t.frame(0.1);
  // A normalised time, not seconds: one frame into the 0.8 s walk it is 0.125. The three frames up
  // to the check below add 0.375, so 0.5 is expected there.
  const float walk_seconds = f.anim->normalized_time();
  f.anim->play_overlay("Kick");
  f.t.frame(0.1);  // starts at 0: nothing added yet
  EXPECT_TRUE(f.anim->overlay_playing("Kick"));
  EXPECT_NEAR(f.barrel->local_position().y, 0.0f, 1e-6f);
  f.t.frame(0.1);
  f.t.frame(0.1);  // 0.2 s of 0.4: the peak, on top of the walk's own pose
  EXPECT_NEAR(f.barrel->local_position().y, 0.1f, 1e-5f);
  EXPECT_NEAR(f.barrel->local_position().x, 0.2f, 1e-5f) << "the state's pose is still there";
  EXPECT_NEAR(glm::degrees(glm::pitch(f.barrel->local_rotation())), -20.0f, 1e-3f);
  EXPECT_TRUE(f.anim->is_state("Walk"));
  EXPECT_TRUE(f.anim->get_bool("Walk"));
  EXPECT_FALSE(f.anim->in_transition());
  EXPECT_NEAR(f.anim->normalized_time(), walk_seconds + 3 * 0.1f / 0.8f, 1e-5f) << "the walk goes on at its pace";
  f.t.frames(2, 0.1);  // 0.4 s: over
  EXPECT_FALSE(f.anim->overlay_playing("Kick"));
  // Compared without tolerance: once the overlay has ended nothing of it may remain, which leaves
  // the rest position (0, 0, 1) plus the walk's 0.2 in x.
  EXPECT_EQ(f.barrel->local_position(), glm::vec3(0.2f, 0, 1));
  EXPECT_EQ(f.barrel->local_rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(f.anim->is_state("Walk"));
  EXPECT_EQ(std::count(f.entries.begin(), f.entries.end(), "Walk"), 1) << "no state was entered again";
}

TEST(Animator, OverlayWeightsScaleAndMirrorItAndARestartBeginsAgain) {
  struct Case {
    float weight;
    float peak_y;
  };
  for (const Case c : {Case{1.0f, 0.1f}, Case{0.5f, 0.05f}, Case{-1.0f, -0.1f}}) {
    SCOPED_TRACE(c.weight);
    Fixture f;
    f.anim->play_overlay("Kick", c.weight);
    f.t.frames(3, 0.1);
    EXPECT_NEAR(f.barrel->local_position().y, c.peak_y, 1e-5f);
    f.anim->play_overlay("Kick", c.weight);  // again at its peak: back to the start
    f.t.frame(0.1);
    EXPECT_NEAR(f.barrel->local_position().y, 0.0f, 1e-6f);
    // These frames bring the restarted kick to 0.3 s. Without the restart it would have reached
    // 0.4 s and ended in the first of them, so the check below tells the two apart.
    f.t.frames(3, 0.1);
    EXPECT_TRUE(f.anim->overlay_playing("Kick")) << "the restart runs its whole length";
    f.t.frame(0.1);
    EXPECT_FALSE(f.anim->overlay_playing("Kick"));
    EXPECT_EQ(f.barrel->local_position(), glm::vec3(0, 0, 1));
  }
}

TEST(Animator, UnknownNamesAreReportedOnceAndChangeNothing) {
  Fixture f;
  engine::LogCapture capture;
  f.anim->set_bool("Aim", true);
  f.anim->set_bool("Aim", true);
  f.anim->play("Jump");
  // Walk has to stay unset too: had it become true, the frame below would have moved the state
  // from Idle to Walk.
  f.anim->set_trigger("Walk");  // a bool used as a trigger
  f.anim->play_overlay("Wobble");
  EXPECT_FALSE(f.anim->is_state("Holster"));
  f.t.frame(0.1);
  EXPECT_TRUE(f.anim->is_state("Idle"));
  const auto lines = capture.lines();
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text.find("'Aim'") != std::string::npos; }), 1);
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "controller 'rig' has no state 'Jump'"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "no state 'Holster'"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "no trigger parameter 'Walk'"));
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "no overlay 'Wobble'"));
}

TEST(Animator, ControllerProblemsAreListed) {
  AnimatorController c;
  c.name = "broken";
  c.parameters = {{"Run", ParameterKind::boolean}};
  c.states = {{.name = "Idle"}};
  c.transitions = {{.from = "Idle", .to = "Nowhere", .conditions = {{"Run", ConditionMode::is_true}}},
                   {.from = "Idle", .to = "Idle"},
                   {.from = "", .to = "Idle", .conditions = {{"Run", ConditionMode::trigger}}}};
  const auto problems = c.problems();
  // An ASSERT, because the lines below index the list. Problems come in the order of the
  // transitions, one for each: an unknown target, nothing that could set it off, and a trigger
  // test on the boolean Run.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("no state 'Nowhere'"), std::string::npos);
  EXPECT_NE(problems[1].find("neither a condition nor an exit time"), std::string::npos);
  EXPECT_NE(problems[2].find("wrong kind"), std::string::npos);
}

}  // namespace
