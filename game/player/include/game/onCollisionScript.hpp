#pragma once
// The ground sensor on the player's body: keeps the jumpScript's ground flag in step with
// contacts with the walkable layer: objects tagged "floor", "Dirt" or "Metal" that the body
// stands on.

#include "engine/core/component.hpp"
#include "engine/core/partner.hpp"
#include "engine/physics/contact.hpp"

class jumpScript;

class onCollisionScript : public engine::Component, public engine::ContactListener {
 public:
  void on_contact_begin(const engine::Collision& c) override;
  void on_contact_stay(const engine::Collision& c) override;
  void on_contact_end(const engine::Collision& c) override;

 private:
  void set_grounded(bool grounded);
  engine::Partner<jumpScript> body_;  // the scene's player body
};
