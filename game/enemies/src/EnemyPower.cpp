/*
 * Turns each hit into a fraction of the level's creature power, takes it off the bar's fill and
 * sets the controller's die flag at zero.
 */
#include "game/EnemyPower.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"
#include "game/enemycontroller.hpp"

void EnemyPower::start() {
  if (GamEPlaY* flow = scene().find_first<GamEPlaY>()) maxHealth = static_cast<float>(flow->PowerEnemy);
  bullet_power = 100.0f - bullet_power;
  if (engine::Image* bar = powerBar.get()) bar->set_fill_amount(1.0f);
}

void EnemyPower::enemyPowerFunction(float power) {
  // Holds this hit's damage: a power of 80 gives 20, and with maxHealth 200 the bar loses 0.1.
  currentHealth = 100.0f - power;
  engine::Image* bar = powerBar.get();
  if (bar == nullptr) return;
  bar->set_fill_amount(bar->fill_amount() - currentHealth / maxHealth);
  if (bar->fill_amount() <= 0.0f) {
    if (auto* controller = object().get<enemycontroller>()) controller->die = true;
  }
}
