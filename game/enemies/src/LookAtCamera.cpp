/*
 * Sets the mirrored scale once, then turns the object each frame along the line from itself to the
 * main camera.
 */
#include "game/LookAtCamera.hpp"

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"

void LookAtCamera::start() { object().set_local_scale({-1.0f, 1.0f, 1.0f}); }

void LookAtCamera::update() {
  const engine::Camera* camera = engine::Camera::main_of(scene());
  if (camera == nullptr) return;
  object().set_rotation(engine::look_rotation(camera->object().position() - object().position()));
}
