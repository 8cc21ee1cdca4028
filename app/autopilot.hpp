#pragma once
// The autoplay bot (--autoplay): plays a level through the controls a player has. It reads
// the scene only to choose where to look: the nearest creature in sight. Then it turns the
// view with the mouse, fires with the mouse button when the crosshair is on the creature,
// backs off at a run the way that has room when a creature comes close, walks the level's
// paths to the creatures out of sight (and back to where it started when none are left), and
// reloads between fights and while the next creature is still far off.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/handle.hpp"

namespace engine {
class Engine;
class Input;
class Object;
}  // namespace engine

namespace app {

class AutoPilot {
 public:
  // Before each frame: the input of a player who acts on what the last frame showed.
  void before_frame(engine::Engine& engine, engine::Input& input);
  // True once the level is cleared or lost.
  bool finished() const { return finished_; }
  // The level ended on its cleared screen (not the failed one).
  bool cleared() const { return cleared_; }
  // Lets go of every key and button it holds and starts afresh, for the next level.
  void restart(engine::Input& input);

 private:
  void hold(engine::Input& input, int key_index, bool down);
  bool mouse_look_on_ = false;
  bool firing_ = false;
  bool has_home_ = false;
  glm::vec3 home_{0.0f};  // where the level started: open ground to fall back to
  glm::vec3 last_position_{0.0f};
  int sidestep_frames_ = 0;
  bool sidestep_left_ = false;
  bool keys_[5] = {false, false, false, false, false};  // S, A, D, Left Shift, W
  bool backing_off_ = false;
  int escape_ = 0;  // the way it backs off (see roomiest_escape)
  int frames_ = 0;
  bool finished_ = false;
  bool cleared_ = false;
  engine::Handle<engine::Object> target_;
  std::vector<glm::vec3> path_;  // corners towards the creature it goes looking for
};

}  // namespace app
