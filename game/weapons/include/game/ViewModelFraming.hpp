#pragma once
// Keeps the weapon in view on a screen narrower than the one the rig is posed for. The gun
// camera (on this object, a child of the eye) steps back and up so that the rig, its hands
// and the launcher's tube keep the same share of the screen's width and the same place in the
// lower right as on a 16:9 screen: on a 4:3 tablet a little, in a portrait window a long way.
// Only the weapon's picture changes: the eye, the muzzle and every shot stay where they are.
// While aiming the camera only steps back, so that a sight held on the eye's axis stays on
// the crosshair.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class WeaponCommon;

namespace game {

class ViewModelFraming : public engine::Component {
 public:
  glm::vec3 rig_in_eye{0.0f};           // where the rig rests in the eye's frame [Units: wu]
  float posed_aspect = 16.0f / 9.0f;    // the screen shape the rig is posed for (width / height)
  float aim_speed = 15.0f;              // how fast the framing follows the aim, fraction per second
  engine::Handle<WeaponCommon> weapon;  // the rig's controller, for its aim

  // The gun camera's place in the eye's frame for a screen of this shape, `lateral` 1 from
  // the hip and 0 while aiming.
  static glm::vec3 camera_offset(glm::vec3 rig_in_eye, float aspect, float posed_aspect, float lateral);

 protected:
  void late_update() override;

 private:
  float lateral_ = 1.0f;
};

}  // namespace game
