/*
 * Returns the shared static flags and menu choices to their starting values, since statics outlive
 * a scene and would carry into the next run.
 */
#include "game/statics.hpp"

#include "game/GamEPlaY.hpp"
#include "game/gunHandler.hpp"
#include "game/jumpScript.hpp"
#include "game/menucode.hpp"

namespace game {

void reset_statics() {
  GamEPlaY::headshot = GamEPlaY::damgescrn = GamEPlaY::wave_bool = false;
  menucode::level_no = 0;
  menucode::Weapon_num = 0;
  jumpScript::die = false;
  gunHandler::fire = gunHandler::reload = gunHandler::grenade = gunHandler::lftknife = false;
  gunHandler::zoom = gunHandler::zoombtn = false;
}

}  // namespace game
