#pragma once
// The shop's stage camera, placed by the room the shop's controls leave the turning model.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
}  // namespace engine

namespace game {

// Keeps the turning model of the shown weapon inside the room the shop's controls leave it:
// between the arrows and between the weapon's name and its numbers, at every screen shape. It
// moves the stage camera back until the turning model fits that room. On the camera.
class ShopStageFit : public engine::Component {
 public:
  // How far a turning model reaches from its centre: out from its turning axis, and up or
  // down (tilt included). [Units: wu]
  struct Reach {
    float sideways = 0.0f;
    float vertical = 0.0f;
  };
  engine::Handle<engine::Object> left_arrow, right_arrow, above, below;  // UI rects bounding the room
  std::vector<engine::Handle<engine::Object>> displays;                  // by weapon number
  std::vector<Reach> reaches;                                            // by weapon number
  float margin = 16.0f;                                                  // kept clear inside the room [Units: canvas px]
  float nearest = 1.9f;                                                  // the camera comes no nearer [Units: wu]

  // Where the camera goes for the model to fit the room of the screen as it is: its distance
  // in front of the model and how far it is raised (below 0: lowered). [Units: wu]
  struct Placing {
    float distance = 0.0f;
    float lift = 0.0f;
  };
  Placing placing(Reach reach) const;
  static constexpr float kEyeBelowModel = 0.02f;  // looks up at it a touch

 protected:
  void late_update() override;
};

}  // namespace game
