#pragma once
// The creature templates (internal to content): a walker, a fast runner and a heavy brute.

#include <vector>

#include "engine/core/template.hpp"

namespace game {

struct CreatureTemplates {
  engine::Template walker;
  engine::Template runner;
  engine::Template brute;
};

const CreatureTemplates& creature_templates();

}  // namespace game
