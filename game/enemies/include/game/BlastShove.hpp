#pragma once
// What a blast does to the body of a creature it reaches: one that it kills is thrown away from
// the blast, in a low arc, before it falls (no farther than the nearest wall); one that lives
// staggers away from the blast, harder than from a bullet. The blast tells it (`shove`); the
// health, the hunt and the rules are left to the others.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class enemycontroller;

namespace engine {
class Animator;
}

class BlastShove : public engine::Component {
 public:
  float throwDistance = 2.4f;  // at the blast's centre; less toward its edge [Units: wu]
  float throwHeight = 0.7f;    // the arc's top [Units: wu]
  float throwSeconds = 0.45f;
  float staggerWeight = 1.7f;  // of the flinch overlays (a bullet's is 1)

  // A blast at `from` reached this creature with `strength` (1 at the centre, toward 0 at the
  // edge). Acted on in the next update, once the hit has decided whether it lives.
  void shove(glm::vec3 from, float strength);
  // True while the body flies.
  bool thrown() const { return flying_; }

 protected:
  void start() override;
  void update() override;

 private:
  void begin_throw();
  void stagger();

  engine::Handle<engine::Animator> anim_;
  engine::Handle<enemycontroller> controller_;
  bool pending_ = false;
  bool flying_ = false;
  glm::vec3 from_{0.0f};
  float strength_ = 0.0f;
  glm::vec3 start_{0.0f};
  glm::vec3 end_{0.0f};
  float height_ = 0.0f;
  float age_ = 0.0f;
};
