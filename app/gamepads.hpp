#pragma once
// The game controllers, through SDL's game controller interface: every pad plugged in is
// opened (also those plugged in while the game runs) and closed when it goes; their buttons
// and axes reach the engine's input as one pad, and the game's rumble requests are played
// on every pad that can.

#include <memory>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Input;
}

namespace app {

class Gamepads {
 public:
  // Starts SDL's game controller subsystem; without it (no joystick support) there are no pads.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes a controller event (added, removed, button, axis) into `input`; false for any
  // other event.
  bool handle(const SDL_Event& event, engine::Input& input);
  // Plays the rumble the game asked for since the last call.
  void play_rumble(engine::Input& input);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Closer {
    void operator()(_SDL_GameController* pad) const;
  };
  std::vector<std::unique_ptr<_SDL_GameController, Closer>> pads_;
  bool started_ = false;
};

}  // namespace app
