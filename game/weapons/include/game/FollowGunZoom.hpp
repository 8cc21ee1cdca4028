#pragma once
// Keeps the main camera's view in step with the gun camera's zoom: the main camera, on the
// same object, sees `ratio` times the gun camera's field of view.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Camera;
}

namespace game {

class FollowGunZoom : public engine::Component {
 public:
  engine::Handle<engine::Camera> gun;
  float ratio = 1.5f;  // main field of view / gun field of view

 protected:
  void late_update() override;
};

}  // namespace game
