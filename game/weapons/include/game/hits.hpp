#pragma once
// What one hit does, for every weapon: a bullet's contact and a blast's reach both come here,
// so the hit rules exist once.

#include <glm/vec3.hpp>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// One hit on the creature whose hit zone `zone` is: its hit reaction, its hunt, the headshot
// signal for a head, and damage. `share` scales the damage of one bullet (1: the bar share a
// bullet takes). False when `zone` is no hit zone (nothing happened).
bool hit_creature(engine::Object& zone, int gun_index, float share = 1.0f);
// Sets off a prop that a shot or a blast struck (target, barrel, gas tank); false for none.
bool hit_prop(engine::Object& struck);

// A blast and how far it reaches.
struct Blast {
  float radius = 4.0f;         // [Units: wu]
  float edge_share = 0.35f;    // the share of a bullet's damage at the edge; 1 at the centre
  float player_share = 0.25f;  // the player's loss at the centre, of what a creature's bite takes
  int gun_index = 0;           // the weapon number, as a bullet carries it
};
// Hurts every creature whose hit zone is within `blast.radius` of `center` and not behind a
// wall, falling off with distance, sets off barrels and gas tanks in reach, and hurts the
// player at a lower share. Returns the number of creatures hit.
int blast_at(engine::Scene& scene, const glm::vec3& center, const Blast& blast);

}  // namespace game
