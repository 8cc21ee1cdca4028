#include "game/menucode.hpp"

int menucode::level_no = 0;
int menucode::Weapon_num = 0;
