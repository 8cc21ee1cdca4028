#include "game/menucode.hpp"
