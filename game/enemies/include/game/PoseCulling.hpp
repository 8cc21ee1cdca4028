#pragma once
// Poses only the creatures whose limbs can matter in the coming frame. The animators of the
// others go on with their states, parameters and times, so that they chase, strike and die
// exactly as ever; only their parts (and the hit zones on them) stay where they are until
// they matter again, when the next evaluation puts them where they would have been.
//
// Once a frame, in its update (before every animator's late update), a creature's limbs
// count as mattering when
//   - it can be seen: its bounding sphere is inside the main camera's view cone, widened by
//     `view_margin_degrees` for the turn between this test and the frames that show it;
//   - it is within `near_radius` of the main camera: the strike rays of the creatures at the
//     player, the knife, the bodies that brush the player and the shadows that fall into the
//     view all lie there;
//   - it is within `hazard_radius` of a moving body (a bullet, a rocket, a grenade, a casing),
//     widened by the distance that body flies in `lookahead_seconds` (or two frames, if longer),
//     or of an explosive prop that has not burst: their contacts and blasts find the zones
//     where the last pose put them.
// Without a main camera every creature is posed.

#include <cstddef>

#include "engine/core/component.hpp"

class PoseCulling : public engine::Component {
 public:
  bool cull = true;                  // false: every creature is posed in every frame
  float view_margin_degrees = 25.0f; // [Units: degrees] [Limit: >= 0]
  float near_radius = 14.0f;         // [Units: wu]
  // The widest blast (a rocket's 6 wu) and a creature's reach from its root (2.5 wu), with room.
  float hazard_radius = 10.0f;       // [Units: wu]
  float lookahead_seconds = 0.25f;   // [Units: s of game time]
  // A creature's bounding sphere about the point 1 wu above its root, for the view test; it
  // holds the largest creature, upright or fallen.
  float creature_radius = 2.5f;      // [Units: wu]

  // Creatures held in the last frame, and posed in it (for tests and benches).
  std::size_t held_for_tests() const { return held_; }
  std::size_t posed_for_tests() const { return posed_; }

 protected:
  void update() override;

 private:
  std::size_t held_ = 0;
  std::size_t posed_ = 0;
};
