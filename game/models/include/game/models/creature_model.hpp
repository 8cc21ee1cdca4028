#pragma once
// The visible body of a creature, about 1.9 units tall, facing +Z: the joints its poses turn
// and its hit zones sit on. The torso "Body", the "Head", the arms "ArmL", "ArmR" and the legs
// "LegL", "LegR" hang from `root` (a hit zone on a direct child that does not move costs the
// physics nothing); the elbows "ForearmL", "ForearmR" hang from the arms and the knees
// "ShinL", "ShinR" from the legs.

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
