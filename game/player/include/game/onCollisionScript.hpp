#pragma once
// The ground sensor on the player's body: keeps the jumpScript's ground flag in step with
// contacts with objects tagged "floor".

#include "engine/core/component.hpp"
#include "engine/physics/contact.hpp"

class onCollisionScript : public engine::Component, public engine::ContactListener {
 public:
  void on_contact_begin(const engine::Collision& c) override;
  void on_contact_stay(const engine::Collision& c) override;
  void on_contact_end(const engine::Collision& c) override;
};
