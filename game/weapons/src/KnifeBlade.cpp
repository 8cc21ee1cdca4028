/*
 * Shows the blade's mesh only while the rig's animator is in its knife attack state.
 */
#include "game/KnifeBlade.hpp"

#include "engine/anim/animator.hpp"
#include "engine/render/components.hpp"

void KnifeBlade::late_update() {
  const engine::Animator* a = rig.get();
  if (engine::MeshRenderer* b = blade.get()) b->set_enabled(a != nullptr && a->is_state("Knife Attack 1"));
}
