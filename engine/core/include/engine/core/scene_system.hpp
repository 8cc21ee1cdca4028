#pragma once
// A per-scene subsystem (the physics world, the navigation crowd) that the frame drives
// beside the components. It lives and dies with its scene.

namespace engine {

class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Once per frame, after the starts and before the fixed steps (input goes to the UI here,
  // so button handlers run between the frames' updates).
  virtual void frame_begin(Scene&) {}
  // Once per fixed step, after every component's fixed_update (the physics step and the
  // delivery of its contact and trigger events belong here).
  virtual void fixed_step(Scene&) {}
  // Once per frame, after every component's update and before the delayed calls.
  virtual void frame_update(Scene&) {}
};

}  // namespace engine
