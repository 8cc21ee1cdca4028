#pragma once
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/partner.hpp"
#include "engine/physics/contact.hpp"

// A healing zone on a trigger: adds 0.2 to the player's bar on the first physics step inside,
// then every 2 s of continued stay; the cooldown survives stepping out.

class GamEPlaY;

namespace engine {
class Object;
}

class playerPowerIncrese : public engine::Component, public engine::ContactListener {
 public:
  engine::Handle<engine::Object> Power_Txt;  // shown while it heals a bar that is not full

  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
  float cooldown_for_tests() const { return time; }

 protected:
  void start() override;

 private:
  float time = 0.0f;
  engine::Partner<GamEPlaY> flow_;  // whose power bar the zone fills
};
