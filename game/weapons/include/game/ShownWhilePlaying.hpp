#pragma once
// Parts of the rig that show only while the rig plays certain states: the hand that leaves the
// weapon for the knife or the grenade, the grenade until it leaves the hand, a rocket or a
// shell carried to the weapon during a reload. Each group is shown while the rig's current
// state is one of its states and the state's normalised time is in [from, until), or, for a
// group marked `except`, at every other time.

#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

class ShownWhilePlaying : public engine::Component {
 public:
  struct Group {
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;
    std::vector<std::string> states;                       // any of them
    float from = 0.0f;                                     // normalised time of the state [Limit: 0..]
    float until = std::numeric_limits<float>::infinity();  // a one-shot's blend out runs past 1
    bool except = false;                                   // shown at every other time instead
  };
  engine::Handle<engine::Animator> rig;  // the rig's animator; without it every group shows as if no state played
  std::vector<Group> groups;

 protected:
  // After the animator's evaluation of the frame (it is added to the rig before this).
  void late_update() override;
};
