/*
 * Carries SDL's controller events into the engine's input and the engine's rumble back to the
 * controllers. Added and removed events change the list of open pads, while button and axis events
 * go straight to the input, whichever pad sent them. The list owns the SDL handles, so it has to
 * be emptied before the subsystem stops.
 */
#include "gamepads.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace app {
namespace {

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, and the clamp
// brings it back to -1.
float axis_value(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void Gamepads::Closer::operator()(_SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

Gamepads::Gamepads() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) engine::log::warning(std::string("no game controller support: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
  // Members are destroyed only after this body, which would close the pads after the subsystem has
  // quit; clearing here closes them first.
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::handle(const SDL_Event& event, engine::Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Also sent for the pads already plugged in when the subsystem starts.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (pad == nullptr) return true;
      // In an added event `which` is a device index, in a removed event an instance id; pads are
      // compared by instance id, which stays the same while they are plugged in.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      const bool known = std::any_of(pads_.begin(), pads_.end(), [id](const auto& p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == id;
      });
      if (known) {
        SDL_GameControllerClose(pad);  // the open above only added a reference
      } else {
        pads_.emplace_back(pad);
        const char* name = SDL_GameControllerName(pad);
        engine::log::info(std::string("game controller connected: ") + (name != nullptr ? name : "unnamed"));
      }
      input.set_pads_connected(count());
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto gone = std::remove_if(pads_.begin(), pads_.end(), [&](const auto& p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == event.cdevice.which;
      });
      if (gone != pads_.end()) engine::log::info("game controller disconnected");
      pads_.erase(gone, pads_.end());
      input.set_pads_connected(count());
      // A pad pulled out mid-press lets go of everything it held.
      for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b) {
        input.pad_button(static_cast<engine::PadButton>(b), false);
      }
      for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a) {
        input.pad_axis_moved(static_cast<engine::PadAxis>(a), 0.0f);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // SDL's number is cast straight to PadButton, so the enum must keep SDL's order; numbers
      // from Count up are dropped but still count as handled.
      if (event.cbutton.button < static_cast<Uint8>(engine::PadButton::Count)) {
        input.pad_button(static_cast<engine::PadButton>(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < static_cast<Uint8>(engine::PadAxis::Count)) {
        input.pad_axis_moved(static_cast<engine::PadAxis>(event.caxis.axis), axis_value(event.caxis.value));
      }
      return true;
    default: return false;
  }
}

void Gamepads::play_rumble(engine::Input& input) {
  const engine::Input::Rumble r = input.take_rumble();
  if (r.milliseconds <= 0) return;
  // The clamp keeps the cast within Uint16: 0.5 gives 32767, and 1.0 or more gives 65535.
  auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  for (const auto& pad : pads_) {
    // A pad without motors says so with -1: nothing to do.
    SDL_GameControllerRumble(pad.get(), motor(r.low), motor(r.high), static_cast<Uint32>(r.milliseconds));
  }
}

}  // namespace app
