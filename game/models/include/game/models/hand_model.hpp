#pragma once
// Gloved hands with their sleeves, shaped in code around what they hold.
//
// A hand closes round a bar: the grip of a rifle, a fore-end, a knife's handle, a grenade. The
// fingers lie side by side along the bar, from the little finger to the index, wrap round it
// from the palm, and the thumb closes the other way; the forearm leaves the wrist toward the
// elbow. Every position is in the frame of the object the hand is made for (the weapon model's),
// so that the hand's own object needs no rotation and its poses turn in that frame.

#include <glm/vec3.hpp>

#include "engine/render/mesh.hpp"

namespace game {

struct HandGrip {
  float side = 1.0f;                    // +1 a right hand, -1 a left hand
  glm::vec3 centre{0.0f};               // on the held bar's axis, level with the middle finger [Units: model]
  glm::vec3 axis{0.0f, 1.0f, 0.0f};     // along the bar, from the little finger toward the index
  glm::vec3 palm{1.0f, 0.0f, 0.0f};     // from the bar's axis toward where the palm lies on it
  float bar_radius = 0.03f;             // half the bar's thickness [Units: model]
  float size = 1.0f;                    // the hand's scale: at 1 the palm is 0.1 wide [Limit: > 0]
  float trigger_finger = 0.0f;          // 0: the index closes like the others; 1: it lies straight along, to a trigger
  float closed = 1.0f;                  // how far the fingers close round the bar [Limit: 0..1]
  glm::vec3 elbow{0.0f, -1.0f, -1.0f};  // from the wrist toward the elbow (a direction)
  float forearm_length = 0.5f;          // wrist to the sleeve's far end [Units: model]
};

struct HandMeshes {
  engine::MeshPtr glove;   // the hand and the glove's cuff
  engine::MeshPtr sleeve;  // the forearm's sleeve
};

// The hand's meshes around `grip`, with their positions relative to `grip.centre` (the hand's
// object stands there).
HandMeshes hand_meshes(const HandGrip& grip);

}  // namespace game
