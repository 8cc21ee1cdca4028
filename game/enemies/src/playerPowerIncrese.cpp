/*
 * Fills the player's power bar through GamEPlaY while the player stays in the trigger, driven by
 * the physics steps alone, and shows the label while the bar is below full.
 */
#include "game/playerPowerIncrese.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"

void playerPowerIncrese::start() {
  if (engine::Object* label = Power_Txt.get()) label->set_active(false);
  time = 0.0f;
}

void playerPowerIncrese::on_trigger_stay(engine::Collider& other) {
  if (!other.object().has_tag("Player")) return;
  GamEPlaY* flow = flow_.get(scene());
  engine::Image* bar = flow != nullptr ? flow->powerbar.get() : nullptr;
  if (bar == nullptr) return;
  // With a step of 0.02 s, about 100 steps inside run the 2 s down before the next gain.
  if (time <= 0.0f) {
    flow->change_power(0.2f);
    time = 2.0f;
  } else {
    time -= static_cast<float>(engine().clock().delta_seconds());  // the physics step
  }
  if (engine::Object* label = Power_Txt.get()) label->set_active(bar->fill_amount() < 1.0f);
}

// Leaves `time` as it is, so stepping out and back in brings no early gain.
void playerPowerIncrese::on_trigger_exit(engine::Collider& other) {
  if (!other.object().has_tag("Player")) return;
  if (engine::Object* label = Power_Txt.get()) label->set_active(false);
}
