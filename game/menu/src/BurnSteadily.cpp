/*
 * Emits one particle per update from its object's particle system, if present.
 */
#include "game/BurnSteadily.hpp"

#include "engine/core/object.hpp"
#include "engine/render/particles.hpp"

namespace game {

void BurnSteadily::update() {
  if (auto* p = object().get<engine::ParticleSystem>()) p->emit(1);
}

}  // namespace game
