/*
 * Shows or hides groups of renderers each late update, by the animator's state and its normalized
 * time.
 */
#include "game/ShownWhilePlaying.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/render/components.hpp"

void ShownWhilePlaying::late_update() {
  const engine::Animator* a = rig.get();
  for (const Group& g : groups) {
    bool playing = false;
    if (a != nullptr) {
      const float t = a->normalized_time();
      playing = t >= g.from && t < g.until &&
                std::any_of(g.states.begin(), g.states.end(), [a](const std::string& s) { return a->is_state(s); });
    }
    // With except set the result flips: hidden while playing, shown otherwise, and so also shown
    // without an animator.
    const bool shown = playing != g.except;
    for (const auto& h : g.renderers) {
      if (engine::MeshRenderer* r = h.get()) r->set_enabled(shown);
    }
  }
}
