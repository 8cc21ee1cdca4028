#pragma once
// Turns the rig's bullet spawn point toward what the crosshair covers, so that a shot lands
// where the player aims although the muzzle sits below and beside the eye: the point the eye's
// ray meets first (the player himself and what the weapons spawned are looked through), or a
// far point along the ray when it meets nothing.
//
// It must act in the same frame phase as the weapon and just before it: the rig adds it to
// the weapon's object before the weapon, since components update in creation order. Then the
// eye has moved with this frame's physics steps and the muzzle stands where the weapon will
// spawn the bullet.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
}

class CrosshairAim : public engine::Component {
 public:
  engine::Handle<engine::Object> eye;         // the main camera's object: the crosshair is its forward
  engine::Handle<engine::Object> spawnPoint;  // turned toward the aimed point every frame
  float farDistance = 1000.0f;                // the aimed point's distance when the ray meets nothing [Units: wu]

  // The point aimed at in this frame (world).
  const glm::vec3& aimed_point() const { return aimed_; }

 protected:
  void update() override;

 private:
  glm::vec3 aimed_{0.0f};
};
