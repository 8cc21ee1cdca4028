#pragma once
// The shared signals: process-wide statics that the game's components poll instead of calling
// each other. Each set belongs to one component class, which inherits it, so that the rest of
// the game reads them as `GamEPlaY::headshot`, `menucode::level_no`, `jumpScript::die` and
// `gunHandler::fire`. They live here, below every subsystem, so that code which must not
// depend on the owning component (the level flow reading the menu's chosen level, the ads)
// can reach them as `game::signals::menucode::level_no`, or in a source file through
// `using menucode = game::signals::menucode;`.
//
// All start false or 0 with the process, keep their values across scene loads and are touched
// on the main thread only. game::reset_statics() (game/statics.hpp) puts them back.

namespace game::signals {

// The level flow manager's event flags; each is cleared by the level flow manager in the
// frame it shows it.
struct GamEPlaY {
  static inline bool headshot = false;   // a creature was hit in the head; set false when the level flow manager is created
  static inline bool damgescrn = false;  // the player was hit
  static inline bool wave_bool = false;  // a wave began; set false before the level flow manager's first frame
};

// The menu's choices, carried into the level scene.
struct menucode {
  static inline int level_no = 0;    // the chosen level number; read by the level scene, never cleared
  static inline int Weapon_num = 0;  // the weapon number shown in the shop, 0 to 10
};

// The player body's state.
struct jumpScript {
  static inline bool die = false;  // the player is dead in the current level; set false before the body's first frame
};

// The control flags raised by the on-screen buttons, acted on by the weapon controllers.
struct gunHandler {
  static inline bool fire = false;      // held and not yet acted on; one press fires at most one shot
  static inline bool reload = false;    // a reload was asked for
  static inline bool grenade = false;   // a throw was asked for; pending until the weapon can act
  static inline bool lftknife = false;  // a knife attack was asked for; pending until the weapon can act
  static inline bool zoom = false;      // aiming through the scope; never cleared, kept across levels
  static inline bool zoombtn = false;   // the value the next zoom press gives to `zoom`
};

// What the HUD tells the player about the fight: running counts that only ever grow during a
// level, so that each reader (the hit marker, the level's stats) keeps its own last-seen
// value and none consumes them for the others. Reset with the other signals.
struct feedback {
  static inline int shots = 0;          // shots fired by the player's weapon
  static inline int hits = 0;           // bullets that struck a creature's hit zone (head included)
  static inline int headshots = 0;      // ... of them in the head
  static inline int kills = 0;          // creatures that died
  static inline int strikes = 0;        // creature strikes that took power off the player
  static inline float strike_x = 0.0f;  // where the last striking creature stood [Units: wu]
  static inline float strike_z = 0.0f;
};

// Who holds the clock at 0 for a while: the pause panel, a full-screen ad. A held clock is no
// game speed of the player's, so the HUD does not show it as one.
struct clock_hold {
  static inline bool pause = false;  // the pause panel is open
  static inline bool ad = false;     // a full-screen ad is showing
};

// The app went to the background (a phone's app switch, a hidden browser page): the level's
// pause panel opens in the first frame after it comes back, so that the player finds the game
// paused, not already under attack. Set by the shell, cleared by it after that frame.
struct app_background {
  static inline bool pause_asked = false;
};

}  // namespace game::signals
