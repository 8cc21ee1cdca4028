#pragma once
// A bullet: limits its own lifetime and, when a contact begins, resolves what it struck: a
// creature's hit zone (damage, hit reaction, the hunt, blood), a surface (an impact effect)
// or a prop (its flag). Removal waits for the end of the contact handling.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/template.hpp"
#include "engine/physics/contact.hpp"

class BulletScript : public engine::Component, public engine::ContactListener {
 public:
  int gunIndex = 0;              // the weapon number, copied before the first frame
  float destroyAfter = 0.0f;     // lifetime from the first frame [Units: s]
  bool destroyOnImpact = false;  // removed at its first contact of any kind
  float minDestroyTime = 0.0f;   // lifetime after a contact, when not removed on impact [Units: s]
  float maxDestroyTime = 0.0f;
  std::vector<engine::Template> bloodImpactTemplates;
  std::vector<engine::Template> metalImpactTemplates;
  std::vector<engine::Template> dirtImpactTemplates;
  std::vector<engine::Template> concreteImpactTemplates;

  engine::Sequence DestroyAfter();
  engine::Sequence DestroyTimer();
  void on_contact_begin(const engine::Collision& collision) override;

 protected:
  void start() override;

 private:
  void spawn_effect(const std::vector<engine::Template>& list, const engine::Collision& collision);
  void remove_self();
};
