// The desktop's mouse, game controller and key bindings on the real level, the first-play hint,
// and the touch controls drawn only while touch is what the player uses.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/input/input.hpp"
#include "engine/prefs/memory_prefs.hpp"
#include "game/DesktopControls.hpp"
#include "game/KeyBindings.hpp"
#include "game/LookSettings.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "engine/ui/widgets.hpp"
#include "level_fixture.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PointerButton;
using game::Action;
using game::Binding;
using game::KeyBindings;
using test::Level;

// These four helpers search the scene afresh on each call because several tests load it again, and
// a reference taken before that would belong to the earlier scene. They dereference the result
// directly, so the object has to exist.
touch::LookPad& look_pad(Level& l) { return *l.body().MainRemote->get_in_children<touch::LookPad>(); }
touch::Joystick& stick(Level& l) { return *l.body().MainRemote->get_in_children<touch::Joystick>(); }
DesktopControls& desktop(Level& l) { return *l.scene().find_first<DesktopControls>(); }
touch::FirstPersonLook& view(Level& l) { return *l.scene().find_first<touch::FirstPersonLook>(); }

// Takes the first button with the given name and multiplies its rect's centre by the canvas scale,
// which gives the screen position that click() passes to the pointer. With no match the failure is
// recorded but the test runs on, with (0, 0) as the position.
glm::vec2 centre_of(Level& l, const char* name) {
  for (engine::Button* b : l.scene().find_all<engine::Button>()) {
    if (b->object().name() != name) continue;
    const auto* rt = b->object().get<engine::RectTransform>();
    return rt->rect().center() * rt->canvas()->scale();
  }
  ADD_FAILURE() << "no button " << name;
  return {};
}

// Press and release get a frame each, so the game sees the button down in one update and up in the
// next. The pointer stays at the given place afterwards.
void click(Level& l, glm::vec2 at) {
  l.t.input.pointer_move(at);
  l.t.input.pointer_button(PointerButton::Left, true);
  l.frames(1);
  l.t.input.pointer_button(PointerButton::Left, false);
  l.frames(1);
}

// By the time this returns, a frame has already run with the key up. A check after it can
// therefore see lasting results, such as a flag still set, but not what holds just while the key
// is down.
void tap(Level& l, Key key) {
  l.t.input.key_down(key);
  l.frames(1);
  l.t.input.key_up(key);
  l.frames(1);
}

void pad_tap(Level& l, PadButton b) {
  l.t.input.pad_button(b, true);
  l.frames(1);
  l.t.input.pad_button(b, false);
  l.frames(1);
}

// Raises the hit signal once, later in the frame than the level flow reads it.
class Striker : public engine::Component {
 protected:
  void update() override {
    // The component stays in the scene after its one strike, so without this guard it would raise
    // the signal again in every later frame.
    if (done_) return;
    game::signals::GamEPlaY::damgescrn = true;
    done_ = true;
  }

 private:
  bool done_ = false;
};

// --- the mouse ---

TEST(DesktopMouse, AClickInThePlayAreaCapturesTheMouseWithoutFiringAndEscapeFreesIt) {
  Level l;
  l.seconds(1.0);
  // Read after a second of play and before the click, so the later comparison covers the capturing
  // click and the half second after it.
  const int ammo = l.weapon().current_ammo();
  click(l, {900, 300});  // the look pad's side, away from the buttons
  EXPECT_TRUE(l.t.input.pointer_locked()) << "the click captured the mouse";
  EXPECT_TRUE(look_pad(l).mouse);
  // The wait gives a shot that comes some frames after the click time to show in the ammo count.
  l.seconds(0.5);
  EXPECT_EQ(l.weapon().current_ammo(), ammo) << "the capturing click fired no shot";

  l.t.input.pointer_delta({50, 0});
  // No frame runs between queuing the movement and this reading, so the difference below is the
  // turn of exactly one frame.
  const float yaw = view(l).yaw_degrees();
  l.frames(1);
  EXPECT_GT(view(l).yaw_degrees(), yaw + 1.0f) << "relative movement turns the view";

  tap(l, Key::Escape);
  EXPECT_FALSE(l.t.input.pointer_locked()) << "Escape frees the mouse";
  EXPECT_FALSE(look_pad(l).mouse);
}

TEST(DesktopMouse, AClickOnAnOnScreenButtonPressesItAndDoesNotCapture) {
  Level l;
  l.seconds(1.0);
  l.hold_weapon();
  click(l, centre_of(l, "Reload"));
  // The same click() captured the mouse in the test above. Here just the place differs, so the
  // button must have claimed the press before the capture could.
  EXPECT_FALSE(l.t.input.pointer_locked());
  EXPECT_TRUE(gunHandler::reload) << "the button took the click";
}

TEST(DesktopMouse, TheWheelTogglesTheScopeOncePerTurn) {
  Level l;
  l.seconds(1.0);
  l.hold_weapon();
  // The wheel toggles, so the expectations below depend on the starting value: one toggle must
  // give true and the second false.
  ASSERT_FALSE(gunHandler::zoom);
  l.t.input.wheel_turned(1.0f);
  l.frames(1);
  EXPECT_TRUE(gunHandler::zoom) << "a notch aims";
  // Five events of 0.2 add up to one whole notch, in consecutive frames. If each event toggled,
  // five flips would end at false, and so would a single flip for the summed notch, so the check
  // below catches both.
  for (int i = 0; i < 5; ++i) {  // a smooth wheel: many small events in a row
    l.t.input.wheel_turned(0.2f);
    l.frames(1);
  }
  EXPECT_TRUE(gunHandler::zoom) << "one turn of the wheel toggles once";
  // The pause ends the turn. Without it the next event would count as part of the same turn and be
  // ignored.
  l.seconds(0.5);
  l.t.input.wheel_turned(-1.0f);
  l.frames(1);
  EXPECT_FALSE(gunHandler::zoom) << "the next turn toggles back";
}

TEST(DesktopMouse, RelativeLookHonoursTheStoredSensitivityAndInvertY) {
  struct Case {
    const char* name;
    int sensitivity;  // percent; 0: not stored
    int invert;
    float expect_yaw_factor;
    float expect_pitch_sign;  // of the pitch change for the mouse moved up
  };
  const Case cases[] = {{"defaults", 0, 0, 1.0f, -1.0f}, {"twice as fast, inverted", 200, 1, 2.0f, 1.0f}};
  // Lives outside the loop because the first case measures the default turn and the second is
  // judged against it. The case with sensitivity 0 therefore has to stay first in the table.
  float base_yaw = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level l;
    // For 0 nothing is written, so the code's own default is tested rather than a stored zero.
    if (c.sensitivity != 0) l.t.prefs.write_int(LookSettings::kLookSensitivity, c.sensitivity);
    l.t.prefs.write_int(LookSettings::kInvertY, c.invert);
    // The level's scene exists before the settings are written, so it is loaded again to start
    // with them in the store.
    l.t.engine.load_scene(game::kLevelSceneIndex);
    l.seconds(1.0);
    click(l, {900, 300});
    ASSERT_TRUE(look_pad(l).mouse);
    const float yaw = view(l).yaw_degrees();
    const float pitch = view(l).pitch_degrees();
    l.t.input.pointer_delta({20, -20});  // right and up
    l.frames(1);
    const float turned = view(l).yaw_degrees() - yaw;
    if (c.sensitivity == 0) base_yaw = turned;
    // The second case must turn 200 / 100 = 2 times as far as the first for the same 20 units of
    // movement.
    EXPECT_NEAR(turned, base_yaw * c.expect_yaw_factor, 1e-3f);
    // Multiplying by the expected sign lets one comparison serve both directions. By default
    // moving up lowers the pitch, so a change of -2 becomes -2 * -1 = 2 and passes; inverted, the
    // change itself must be positive.
    EXPECT_GT((view(l).pitch_degrees() - pitch) * c.expect_pitch_sign, 0.5f);
  }
}

TEST(DesktopWindow, AResizedWindowLaysTheHudOutAgain) {
  Level l;
  l.frames(2);
  // The name lookup is repeated after the resize, since both the rect and the canvas scale may
  // change with the window.
  const glm::vec2 wide = centre_of(l, "Fire");
  l.t.engine.set_screen_size(900, 1000);  // the window dragged narrow and tall
  l.frames(1);
  const glm::vec2 tall = centre_of(l, "Fire");
  EXPECT_LT(tall.x, 900.0f) << "the fire button is still on the screen";
  // Screen y grows downwards, so a button kept at the bottom corner gets a larger y in a taller
  // window. The next check makes sure it has not gone past the edge at 1000.
  EXPECT_GT(tall.y, wide.y) << "it keeps to the bottom corner";
  EXPECT_LT(tall.y, 1000.0f);
}

TEST(DesktopKeys, AKeyTappedInsideOneFrameLetsGoOfItsControlInTheNext) {
  Level l;
  l.seconds(1.0);
  // Both events arrive before any frame runs, so the key is already up when the game first looks.
  // The press must still count for one frame, and the release must be passed on in the frame
  // after.
  l.t.input.key_down(Key::LeftShift);
  l.t.input.key_up(Key::LeftShift);
  l.frames(1);
  // The vertical axis speed tells whether the run button is held: 5 while running, 3 while
  // walking.
  EXPECT_EQ(stick(l).axis_speed("Vertical"), 5.0f) << "the tap ran for its frame";
  l.frames(1);
  EXPECT_EQ(stick(l).axis_speed("Vertical"), 3.0f) << "and the run button is not left held";
}

// --- the first-play hint ---

TEST(DesktopHint, ShowsOnceOnTheDesktopAndIsKeptInTheStore) {
  Level l;
  l.frames(2);
  engine::Object* hint = desktop(l).hint();
  ASSERT_NE(hint, nullptr) << "the first level on the desktop shows the hint";
  // The words are spelled out here on purpose of the check: comparing with the constant, as the
  // next test does, would not notice a change of the wording itself.
  EXPECT_EQ(hint->get_in_children<engine::Text>()->text, "Click to aim, WASD to move, Esc to pause");
  // Checked while the hint is still up, so leaving the game before it fades does not bring it back
  // next time.
  EXPECT_EQ(l.t.prefs.read_int(DesktopControls::kHintShown), 1) << "kept in the store at once";
  l.seconds(DesktopControls::kHintSeconds + 0.5);
  EXPECT_EQ(desktop(l).hint(), nullptr) << "it goes after a few seconds";

  l.t.engine.load_scene(game::kLevelSceneIndex);  // the next level, the same store
  l.frames(2);
  EXPECT_EQ(desktop(l).hint(), nullptr) << "shown once";

  Level phone;
  // The kind is set before this test runs a frame on the phone level, and the scene is then loaded
  // again so its controls start on the phone. The last check needs this: a hint shown on the
  // desktop would have marked the store.
  phone.t.platform.set_kind(engine::PlatformKind::android);
  phone.t.engine.load_scene(game::kLevelSceneIndex);
  phone.frames(2);
  EXPECT_EQ(desktop(phone).hint(), nullptr) << "a phone has no mouse to click";
  EXPECT_EQ(phone.t.prefs.read_int(DesktopControls::kHintShown), 0);
}

// The hint says what fits the input in use: a finger on the screen gets the touch words. And
// it goes as soon as a creature is there to be looked at.
TEST(DesktopHint, FitsTheInputInUseAndGoesOnceACreatureIsInView) {
  Level l;
  // A creature coming into view takes the hint away, so a wave arriving early would spoil the
  // checks of its text.
  l.scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;  // no wave of its own
  l.frames(2);
  ASSERT_NE(desktop(l).hint(), nullptr);
  // Looks the hint up on each call and dereferences it, so it may be called only while the hint is
  // showing.
  const auto text = [&] { return desktop(l).hint()->get_in_children<engine::Text>()->text; };
  EXPECT_EQ(text(), DesktopControls::kHintText);
  l.t.input.touch_down(3, {1000, 300});  // a finger on the look side
  l.frames(1);
  l.t.input.touch_up(3, {1000, 300});
  l.frames(1);
  // The finger has already been lifted here. The words follow the last input used, not what is
  // down at the moment.
  EXPECT_EQ(text(), DesktopControls::kTouchHintText);
  l.t.input.key_down(Key::D);
  l.frames(1);
  l.t.input.key_up(Key::D);
  l.frames(1);
  EXPECT_EQ(text(), DesktopControls::kHintText) << "back at the keys";

  engine::Object& player = *l.scene().find_with_tag("Player");
  // Ten units behind, against twenty ahead for the second creature: the nearer one leaves the hint
  // up and the farther one removes it, so the view decides and not the distance.
  const glm::vec3 behind = player.position() - player.forward() * 10.0f;
  l.scene().instantiate(game::creature_templates().walker, behind, glm::quat(1, 0, 0, 0));
  l.frames(2);
  EXPECT_NE(desktop(l).hint(), nullptr) << "a creature behind the player is not in view";
  const glm::vec3 ahead = player.position() + player.forward() * 20.0f;
  l.scene().instantiate(game::creature_templates().walker, ahead, glm::quat(1, 0, 0, 0));
  l.frames(2);
  EXPECT_EQ(desktop(l).hint(), nullptr) << "gone once one is in view";
}

// --- the game controller ---

TEST(DesktopPad, SticksMoveAndTurnWithADeadZoneAndTheTurnSpeedsUpWhileHeldOver) {
  Level l;
  l.seconds(1.0);
  // A stick at rest seldom reads exactly zero. Without the dead zone this small value would make
  // the player creep.
  l.t.input.pad_axis_moved(PadAxis::LeftY, -0.1f);  // resting a little off-centre
  l.frames(2);
  EXPECT_EQ(stick(l).deflection(), glm::vec2(0.0f)) << "inside the dead zone";
  l.t.input.pad_axis_moved(PadAxis::LeftY, -1.0f);  // pushed forward (up is negative)
  l.frames(2);
  EXPECT_NEAR(stick(l).deflection().y, 1.0f, 1e-4f) << "the left stick walks forward";
  l.t.input.pad_axis_moved(PadAxis::LeftY, 0.0f);
  l.frames(2);
  EXPECT_EQ(stick(l).deflection(), glm::vec2(0.0f));

  // The right stick: half over turns much less than half of full (the curve), held over the
  // turn gets faster.
  auto turn_in_one_frame = [&](float x) {
    // The stick is left where it is put. The caller has to centre it before a fresh measurement,
    // and relies on it staying over for the held turn.
    l.t.input.pad_axis_moved(PadAxis::RightX, x);
    const float before = view(l).yaw_degrees();
    l.frames(1);
    return view(l).yaw_degrees() - before;
  };
  // With a dead zone of 0.15 the usable travel is 0.85, and 0.15 + 0.85 / 2 = 0.575.
  const float half = turn_in_one_frame(0.575f);  // half way between the dead zone and the edge
  l.t.input.pad_axis_moved(PadAxis::RightX, 0.0f);
  // The frames at the centre end the hold, so the full turn is measured without any speed gained
  // from the half turn.
  l.frames(2);
  const float full = turn_in_one_frame(1.0f);
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, full * 0.6f);
  // The stick still stands at 1.0 from the last measurement, so this second counts as holding it
  // over.
  l.seconds(1.0);
  const float held = turn_in_one_frame(1.0f);
  EXPECT_GT(held, full * 1.5f) << "held over, the turn speeds up";

  // Its own sensitivity from the store.
  Level slow;
  slow.t.prefs.write_int(LookSettings::kPadLookSensitivity, 50);
  slow.t.engine.load_scene(game::kLevelSceneIndex);
  slow.seconds(1.0);
  slow.t.input.pad_axis_moved(PadAxis::RightX, 1.0f);
  const float before = view(slow).yaw_degrees();
  slow.frames(2);
  // The full turn was measured over one frame in the first level, so two frames at 50 percent come
  // to 2 * 0.5 = 1 full turn. The tolerance is a twentieth of that.
  EXPECT_NEAR(view(slow).yaw_degrees() - before, 2 * full * 0.5f, full * 0.05f) << "two frames at half the speed";
}

TEST(DesktopPad, ButtonsAndTriggersWorkThePlayControls) {
  Level l;
  l.seconds(1.0);
  l.hold_weapon();
  struct Case {
    const char* name;
    PadButton button;
    // Points at a static flag of gunHandler, which outlives a press and even a level. The loop
    // clears it before each press so that an old value cannot pass for a new one.
    bool* flag;
  };
  const Case cases[] = {{"X reloads", PadButton::X, &gunHandler::reload},
                        {"B swings the knife", PadButton::B, &gunHandler::lftknife},
                        {"the right shoulder throws a grenade", PadButton::RightShoulder, &gunHandler::grenade}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *c.flag = false;
    pad_tap(l, c.button);
    EXPECT_TRUE(*c.flag);
  }
  l.t.input.pad_button(PadButton::LeftShoulder, true);
  // The button stays down across this check, unlike in pad_tap(), because running lasts only as
  // long as the hold.
  l.frames(1);
  EXPECT_EQ(stick(l).axis_speed("Vertical"), 5.0f) << "the left shoulder runs while held";
  l.t.input.pad_button(PadButton::LeftShoulder, false);
  l.frames(1);
  EXPECT_EQ(stick(l).axis_speed("Vertical"), 3.0f);
  l.t.input.pad_button(PadButton::A, true);
  l.frames(1);
  EXPECT_FALSE(l.body()._isGrounded) << "A jumps";
  l.t.input.pad_button(PadButton::A, false);

  // The trigger is analogue, so it has one threshold to pull and a lower one to let go. The order
  // of values matters: 0.4 keeps a pull going after 0.9, which stops the fire from stuttering when
  // the finger trembles near one threshold.
  l.t.input.pad_axis_moved(PadAxis::RightTrigger, 0.9f);
  l.frames(1);
  EXPECT_TRUE(gunHandler::fire) << "the right trigger fires";
  l.t.input.pad_axis_moved(PadAxis::RightTrigger, 0.4f);  // between the two thresholds: still pulled
  l.frames(1);
  EXPECT_TRUE(gunHandler::fire);
  l.t.input.pad_axis_moved(PadAxis::RightTrigger, 0.0f);
  l.frames(1);
  EXPECT_FALSE(gunHandler::fire);

  l.t.input.pad_axis_moved(PadAxis::LeftTrigger, 1.0f);
  l.frames(1);
  EXPECT_TRUE(gunHandler::zoom) << "the left trigger aims while held";
  // The wheel toggles the same flag. A trigger that toggled in each frame it is held would flip it
  // three times here and end at false.
  l.frames(3);
  EXPECT_TRUE(gunHandler::zoom);
  l.t.input.pad_axis_moved(PadAxis::LeftTrigger, 0.0f);
  l.frames(1);
  EXPECT_FALSE(gunHandler::zoom);
  EXPECT_FALSE(l.t.input.held(Key::Return)) << "A in play is the jump, not the menus' Return";
}

TEST(DesktopPad, StartPausesAsEscapeAndThePadRumblesOnAShotAndAHit) {
  Level l;
  l.seconds(1.0);
  // Captures the mouse first, so that the check after Start has a lock to see released.
  click(l, {900, 300});
  ASSERT_TRUE(l.t.input.pointer_locked());
  l.t.input.pad_button(PadButton::Start, true);
  l.frames(1);
  // Read while Start is still down and straight after its first frame, since a press is reported
  // for a short time and not for the whole hold.
  EXPECT_TRUE(l.t.input.pressed(Key::Escape)) << "Start gives the pause its Escape";
  EXPECT_FALSE(l.t.input.pointer_locked()) << "and frees the mouse as Escape does";
  l.t.input.pad_button(PadButton::Start, false);
  l.frames(1);
  // The pause is open now; Start again closes it, as Escape does.
  l.t.input.pad_button(PadButton::Start, true);
  l.frames(1);
  l.t.input.pad_button(PadButton::Start, false);
  l.frames(1);
  // Taking the rumble also clears it. Dropping what has gathered so far makes the next reading
  // belong to the shot alone.
  l.t.input.take_rumble();

  l.t.input.pad_axis_moved(PadAxis::RightTrigger, 1.0f);
  l.frames(1);
  EXPECT_GT(l.t.input.take_rumble().milliseconds, 0) << "a shot rumbles";
  l.t.input.pad_axis_moved(PadAxis::RightTrigger, 0.0f);
  // The trigger is let go first, so no further shot can add a rumble to the reading that must be
  // zero.
  l.frames(2);
  EXPECT_EQ(l.t.input.take_rumble().milliseconds, 0) << "nothing rumbles without a reason";
  // A creature's strike: raised after the level flow's update, as its delayed call does.
  l.scene().create_object("Striker").add<Striker>();
  // One frame has to be enough even though the signal comes after the level flow has read it, so
  // the rumble may not depend on the flow seeing it first.
  l.frames(1);
  EXPECT_GT(l.t.input.take_rumble().milliseconds, 0) << "a hit taken rumbles";
}

TEST(DesktopPad, TheTouchControlsAreDrawnOnlyWhileTouchIsUsed) {
  Level l;
  l.seconds(0.5);
  // The reference is held through the whole test, which works because the scene is not loaded
  // again, and it shows the current state at each check.
  const engine::Image& fire =
      *l.scene().find_first<touch::LookPad>()->object().parent()->find_child("Fire")->get<engine::Image>();
  EXPECT_TRUE(fire.enabled()) << "drawn before anything is used";
  struct Case {
    const char* name;
    // Performs the input when the loop reaches the case, not when the table is built.
    std::function<void()> use;
    bool drawn;
  };
  const Case cases[] = {
      {"a key", [&] { tap(l, Key::R); }, false},
      {"a finger",
       [&] {
         l.t.input.touch_down(3, {900, 300});
         l.frames(1);
         l.t.input.touch_up(3, {900, 300});
       },
       true},
      {"the pad", [&] { pad_tap(l, PadButton::X); }, false},
      {"a finger again",
       [&] {
         l.t.input.touch_down(4, {900, 300});
         l.frames(1);
         l.t.input.touch_up(4, {900, 300});
       },
       true},
      {"the mouse",
       [&] {
         // Movement without a click is enough to count as using the mouse.
         l.t.input.pointer_move({100, 100});
       },
       false},
  };
  // The cases share one level and build on each other: the image starts drawn, and each case must
  // flip it, so reordering them could leave a case that passes without doing anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.use();
    // The finger and mouse cases end on an event that no frame has seen yet, so one more frame
    // runs before the check.
    l.frames(1);
    EXPECT_EQ(fire.enabled(), c.drawn);
  }
  tap(l, Key::R);
  // Hiding switches off the image component and leaves its object active. Deactivating the object
  // would take the control away along with the picture.
  EXPECT_TRUE(l.scene().find_first<touch::LookPad>()->object().parent()->find_child("Fire")->active_in_hierarchy())
      << "hidden from view only: the controls still work";
}

// --- the key bindings ---

TEST(KeyBindings, AreStoredRestoredAndResetUnderKeysOfTheirOwn) {
  engine::MemoryPrefs prefs;
  EXPECT_EQ(KeyBindings::load(prefs).get(Action::jump), Binding::of(Key::Space)) << "defaults in an empty store";
  ASSERT_TRUE(game::rebind(prefs, Action::jump, Binding::of(Key::J)));
  ASSERT_TRUE(game::rebind(prefs, Action::fire, Binding::of(Key::K)));
  // An unwritten entry reads as 0, so a stored binding must never be 0.
  EXPECT_NE(prefs.read_int("BindJump"), 0);
  const KeyBindings restored = KeyBindings::load(prefs);
  EXPECT_EQ(restored.get(Action::jump), Binding::of(Key::J));
  EXPECT_EQ(restored.get(Action::fire), Binding::of(Key::K));
  EXPECT_EQ(restored.get(Action::reload), Binding::of(Key::R)) << "the others keep their defaults";
  EXPECT_EQ(game::binding_name(restored.get(Action::run)), "Left Shift");

  ASSERT_TRUE(game::reset_bindings(prefs));
  // Goes through the game's own list of actions, so an action added there is covered here too. The
  // default of each is the input the game itself reads for it.
  for (const game::ActionInfo& a : game::actions()) {
    EXPECT_EQ(prefs.read_int(a.store_key), 0) << a.store_key << ": the store is as if never written";
    EXPECT_EQ(KeyBindings::load(prefs).get(a.action), a.game_input);
  }
}

TEST(KeyBindings, OneInputWorksOneActionAndTheShellKeysStayTheShells) {
  KeyBindings b;
  // R belonged to reload and Space to jump. Setting jump to R swaps the two, so neither action
  // loses its key.
  ASSERT_TRUE(b.set(Action::jump, Binding::of(Key::R)));
  EXPECT_EQ(b.get(Action::reload), Binding::of(Key::Space)) << "reload takes jump's old key";
  // These keys are refused, and a refused call must leave the old binding in place, which the
  // check on the knife's F confirms.
  for (Key k : {Key::Escape, Key::Tab, Key::F3, Key::F11, Key::F12}) {
    EXPECT_FALSE(b.set(Action::knife, Binding::of(k))) << engine::key_name(k);
  }
  EXPECT_EQ(b.get(Action::knife), Binding::of(Key::F));
  // G was the grenade's, and a plain swap would hand it Escape in return. Escape may not go to
  // another action, so the grenade ends up with nothing.
  ASSERT_TRUE(b.set(Action::pause, Binding::of(Key::G)));
  EXPECT_EQ(b.get(Action::pause), Binding::of(Key::G));
  EXPECT_FALSE(b.get(Action::grenade).bound()) << "Escape is nobody else's: the grenade is left unbound";

  // A damaged store: values that are no binding, or a key twice.
  engine::MemoryPrefs prefs;
  // These values go straight into the store, past the checks that set() makes, so load() has to
  // make them itself. A bad entry falls back to that action's default without disturbing the
  // others.
  prefs.write_int("BindForward", 99999);
  prefs.write_int("BindJump", game::stored_value(Binding::of(Key::Q)));
  prefs.write_int("BindRun", game::stored_value(Binding::of(Key::Q)));
  prefs.write_int("BindKnife", game::stored_value(Binding::of(Key::Escape)));
  const KeyBindings loaded = KeyBindings::load(prefs);
  EXPECT_EQ(loaded.get(Action::forward), Binding::of(Key::W));
  // Jump and run both claim Q. Jump keeps it and run returns to Left Shift, so one input still
  // works one action after loading.
  EXPECT_EQ(loaded.get(Action::jump), Binding::of(Key::Q));
  EXPECT_EQ(loaded.get(Action::run), Binding::of(Key::LeftShift)) << "the second claim on Q is dropped";
  EXPECT_EQ(loaded.get(Action::knife), Binding::of(Key::F));
}

TEST(KeyBindings, TranslateWhatIsPressedIntoTheInputTheGameReads) {
  KeyBindings b;
  ASSERT_TRUE(b.set(Action::forward, Binding::of(Key::I)));
  ASSERT_TRUE(b.set(Action::fire, Binding::of(Key::K)));
  ASSERT_TRUE(b.set(Action::aim, Binding::of(PointerButton::Middle)));
  ASSERT_TRUE(b.set(Action::pause, Binding::of(Key::P)));
  struct Case {
    Binding pressed;
    // Empty means the press reaches the game as nothing at all, which is different from an input
    // that passes through unchanged.
    std::optional<Binding> game;
  };
  const Case cases[] = {
      {Binding::of(Key::I), Binding::of(Key::W)},               // bound: the action's input
      {Binding::of(Key::W), std::nullopt},                      // forward went elsewhere
      {Binding::of(Key::K), Binding::of(PointerButton::Left)},  // a key can fire
      {Binding::of(PointerButton::Left), std::nullopt},
      {Binding::of(PointerButton::Middle), Binding::of(PointerButton::Right)},
      {Binding::of(Key::P), Binding::of(Key::Escape)},
      {Binding::of(Key::Escape), Binding::of(Key::Escape)},  // always the way out
      {Binding::of(Key::Num3), Binding::of(Key::Num3)},      // no action: itself
      {Binding::of(Key::Space), Binding::of(Key::Space)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(game::binding_name(c.pressed));
    // W and the left button gave up their actions, so they must be swallowed; otherwise the game
    // would still read them as forward and fire. Num3 never had an action and passes as itself,
    // and Escape still pauses although pause now sits on P.
    EXPECT_EQ(b.translate(c.pressed), c.game);
  }
}

TEST(KeyBindings, StoredValuesRoundTripForEveryKeyAndButton) {
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Binding b = Binding::of(static_cast<Key>(k));
    // The result is an optional, so this comparison also fails when a valid binding comes back
    // empty.
    EXPECT_EQ(game::from_stored_value(game::stored_value(b)), b);
  }
  for (int m = 0; m < static_cast<int>(PointerButton::Count); ++m) {
    const Binding b = Binding::of(static_cast<PointerButton>(m));
    EXPECT_EQ(game::from_stored_value(game::stored_value(b)), b);
  }
  // Zero must be refused because it is what an unwritten entry reads as. The key with enum value 0
  // therefore needs a stored value other than 0, which the round trip above covers.
  for (int bad : {0, -1, 100, 500, 504, 1 << 30}) EXPECT_FALSE(game::from_stored_value(bad)) << bad;
}

}  // namespace
