// The game controllers through SDL's game controller interface, with a virtual pad: plugged
// in and out while the game runs, its sticks, triggers and buttons in the engine's input, and
// the rumble asked for reaching the pad.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.hpp"
#include "gamepads.hpp"
#include "web_skips.hpp"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;

struct RumbleSeen {
  Uint16 low = 0;
  Uint16 high = 0;
  int calls = 0;
};
RumbleSeen rumble_seen;

int record_rumble(void*, Uint16 low, Uint16 high) {
  rumble_seen.low = low;
  rumble_seen.high = high;
  ++rumble_seen.calls;
  return 0;
}

// SDL with its dummy video driver and a virtual game controller, attached and detached by
// the test.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_VIRTUAL_PADS();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads = std::make_unique<app::Gamepads>();
    rumble_seen = {};
  }
  void TearDown() override {
    if (IsSkipped()) return;
    pads.reset();
    SDL_Quit();
  }
  // Attaches a pad with every game controller button and axis; returns its device index.
  int attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = record_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);  // the handle the test moves the pad's parts through
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    return index;
  }
  void detach(int index) {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
  }
  // The events SDL has for the shell now, handed over as the shell does.
  void pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) pads->handle(e, input);
    input.begin_frame();
  }

  engine::Input input;
  std::unique_ptr<app::Gamepads> pads;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, APadPluggedInWhileTheGameRunsIsReadAndItsRemovalLetsGo) {
  pump();
  EXPECT_FALSE(input.pad_connected());
  const int index = attach();
  pump();
  ASSERT_TRUE(input.pad_connected()) << "SDL_CONTROLLERDEVICEADDED opened it";
  EXPECT_EQ(pads->count(), 1);

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
  pump();
  EXPECT_FLOAT_EQ(input.pad_axis(PadAxis::LeftX), 1.0f);
  EXPECT_FLOAT_EQ(input.pad_axis(PadAxis::LeftY), -1.0f);
  EXPECT_FLOAT_EQ(input.pad_axis(PadAxis::RightTrigger), 1.0f);
  EXPECT_TRUE(input.pad_pressed(PadButton::X));
  EXPECT_EQ(input.last_kind(), engine::InputKind::gamepad);

  detach(index);
  pump();
  EXPECT_FALSE(input.pad_connected()) << "SDL_CONTROLLERDEVICEREMOVED closed it";
  EXPECT_EQ(pads->count(), 0);
  EXPECT_FALSE(input.pad_held(PadButton::X)) << "what it held is let go";
  EXPECT_EQ(input.pad_axis(PadAxis::LeftX), 0.0f);
}

TEST_F(VirtualPad, TheDpadAAndBWorkTheMenusAndStartPauses) {
  attach();
  pump();
  struct Case {
    SDL_GameControllerButton button;
    Key key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                        {SDL_CONTROLLER_BUTTON_A, Key::Return},       {SDL_CONTROLLER_BUTTON_B, Key::Escape},
                        {SDL_CONTROLLER_BUTTON_START, Key::Escape}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::key_name(c.key));
    SDL_JoystickSetVirtualButton(joystick, c.button, 1);
    pump();
    EXPECT_TRUE(input.pressed(c.key));
    SDL_JoystickSetVirtualButton(joystick, c.button, 0);
    pump();
    EXPECT_TRUE(input.released(c.key));
  }
  // In play the level claims the pad: A is the jump there, not Return; Start still pauses.
  input.claim_pad();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  pump();
  EXPECT_TRUE(input.pad_pressed(PadButton::A));
  EXPECT_FALSE(input.held(Key::Return));
  EXPECT_TRUE(input.pressed(Key::Escape));
}

TEST_F(VirtualPad, TheRumbleAskedForReachesThePad) {
  attach();
  pump();
  input.rumble({0.5f, 1.0f, 100});
  input.rumble({0.25f, 0.2f, 60});  // the same frame: the stronger parts win
  pads->play_rumble(input);
  EXPECT_EQ(rumble_seen.calls, 1);
  EXPECT_EQ(rumble_seen.low, 32767);
  EXPECT_EQ(rumble_seen.high, 65535);
  pads->play_rumble(input);
  EXPECT_EQ(rumble_seen.calls, 1) << "asked once, played once";
}

}  // namespace
