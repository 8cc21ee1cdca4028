/*
 * Clears the signals by name, one assignment at a time, so a static newly added to them keeps its
 * value from one test to the next until it gets a line here.
 */
#include "game/statics.hpp"

#include "game/signals.hpp"

namespace game {

void reset_statics() {
  using namespace signals;
  GamEPlaY::headshot = GamEPlaY::damgescrn = GamEPlaY::wave_bool = false;
  menucode::level_no = 0;
  menucode::Weapon_num = 0;
  jumpScript::die = false;
  gunHandler::fire = gunHandler::reload = gunHandler::grenade = gunHandler::lftknife = false;
  gunHandler::zoom = gunHandler::zoombtn = false;
  feedback::shots = feedback::hits = feedback::headshots = feedback::kills = feedback::strikes = 0;
  feedback::strike_x = feedback::strike_z = 0.0f;
  clock_hold::pause = clock_hold::ad = false;
  app_background::pause_asked = false;
}

}  // namespace game
