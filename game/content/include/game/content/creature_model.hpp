#pragma once
// The visible body of a creature: torso, head, arms and legs as child objects of `root`
// (names "Body", "Head", "ArmL", "ArmR", "LegL", "LegR"), about 1.9 units tall, facing +Z.

#include <glm/vec4.hpp>

namespace engine {
class Object;
}

namespace game {

struct CreatureLook {
  glm::vec4 skin{0.45f, 0.55f, 0.38f, 1.0f};
  glm::vec4 clothes{0.30f, 0.22f, 0.18f, 1.0f};
  float scale = 1.0f;
};

void build_creature_model(engine::Object& root, const CreatureLook& look = {});

}  // namespace game
