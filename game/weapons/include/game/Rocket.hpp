#pragma once
// A rocket in flight: it flies straight along its forward, trails smoke, and at its first
// contact (or when its lifetime runs out) explodes: the explosion effect, and a blast that
// hurts creatures in reach through the same hit rules as a bullet.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/template.hpp"
#include "engine/physics/contact.hpp"
#include "game/hits.hpp"

namespace engine {
class ParticleSystem;
}

class Rocket : public engine::Component, public engine::ContactListener {
 public:
  float speed = 28.0f;                           // [Units: wu/s]
  float lifetime = 4.0f;                         // bursts in the air after this [Units: s]
  game::Blast blast;                             // its gun index is copied from the shop's weapon number
  engine::Template explosionTemplate;            // flash, light, sound, shake
  engine::Handle<engine::ParticleSystem> trail;  // smoke, a puff every frame
  int trailPerFrame = 2;

  void on_contact_begin(const engine::Collision& collision) override;
  // Explodes where the rocket is (once).
  void explode();
  bool exploded() const { return exploded_; }

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
  bool exploded_ = false;
};
