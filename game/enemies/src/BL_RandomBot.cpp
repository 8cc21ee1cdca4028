/*
 * Each physics step looks up the agent through a cached handle and, while it has no path, sets the
 * walk flag and sends it to a sampled point.
 */
#include "game/BL_RandomBot.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "game/enemycontroller.hpp"

void BL_RandomBot::start() { ec = engine::handle_to(object().get<enemycontroller>()); }

engine::NavAgent* BL_RandomBot::Agentt() {
  if (!M_Agent) M_Agent = engine::handle_to(object().get<engine::NavAgent>());
  return M_Agent.get();
}

void BL_RandomBot::fixed_update() {
  engine::NavAgent* agent = Agentt();
  if (agent != nullptr && agent->has_path()) return;
  RandomBots();
}

void BL_RandomBot::RandomBots() {
  if (ec) ec->walk = true;
  // The random offset reaches up to 50 units in any direction, height included, so the sampling
  // below has to bring it to a walkable point.
  const glm::vec3 around = object().position() + engine().random().inside_unit_sphere() * 50.0f;
  const auto point = engine::Navigation::in(scene()).sample_position(around, 50.0f, 1u);
  engine::NavAgent* agent = Agentt();
  if (!point || agent == nullptr) return;  // no point near: the next physics step tries again
  agent->set_destination(*point);
  agent->speed = 2.0f;
}
