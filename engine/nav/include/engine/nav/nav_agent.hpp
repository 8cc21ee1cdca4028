#pragma once
// A navigation agent: moves its object over the scene's navigation mesh towards a
// destination. A disabled agent (or one on an inactive object) stays where it is and
// ignores destination requests; enabled again, it goes on towards its last destination.
// An agent that makes no headway for 2 s (wedged in a corner, its goal out of reach) gives
// up its path.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Navigation;

class NavAgent : public Component {
 public:
  float speed = 3.5f;                 // [Units: wu/s]
  float acceleration = 8.0f;          // [Units: wu/s^2]
  float radius = 0.4f;                // [Units: wu] [Limit: <= Navigation::kMaxAgentRadius]
  float height = 2.0f;                // [Units: wu]
  float stopping_distance = 0.0f;     // arrives this far from the destination [Units: wu]
  float turn_speed_degrees = 360.0f;  // how fast it turns to face where it walks [Units: deg/s]
  // Steered by the crowd in one frame of this many (1: every frame; at most
  // Navigation::kMaxSteerEvery), carried on at its velocity in between: for agents far from
  // anything that watches them closely. Agents steered alike take turns, so that every frame
  // steers about as many of them. It counts as an obstacle to the others in every frame.
  int steer_every = 1;

  // Sends the agent towards the mesh point nearest to `target`. Returns false when the agent
  // is disabled or no mesh point lies near the target.
  bool set_destination(const glm::vec3& target);
  // True from an accepted destination until the agent arrives (or is stopped).
  bool has_path() const;
  // Forgets the destination; the agent slows to a stop.
  void reset_path();
  glm::vec3 destination() const { return destination_; }
  // Straight-line distance from the agent to its destination, or 0 without a path. [Units: wu]
  float remaining_distance() const;
  glm::vec3 velocity() const;
  // True while the agent stands on the mesh and is moved by the crowd.
  bool on_mesh() const { return crowd_index_ >= 0; }

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;

 private:
  friend class Navigation;

  Navigation* navigation_ = nullptr;
  int crowd_index_ = -1;
  unsigned turn_ = 0;  // which of the frames it is steered in, when not in every one
  glm::vec3 destination_{0.0f};
  bool has_destination_ = false;    // a destination was accepted and not yet reached
  bool request_pending_ = false;    // to hand to the crowd at its next update
  glm::vec3 requested_{1.0e30f};    // the destination last handed to the crowd
  glm::vec3 planned_for_{1.0e30f};  // the mesh point the crowd last planned a path to
  glm::vec3 last_written_{0.0f};    // where the crowd last put the object: a change is a warp
  glm::vec3 progress_from_{0.0f};   // where it stood when it last made headway
  float stalled_seconds_ = 0.0f;    // with a path but no headway
};

}  // namespace engine
