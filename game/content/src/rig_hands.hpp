#pragma once
// The player's hands on a weapon rig (internal to content): the trigger hand on the grip and
// the other hand on the fore-end or the launcher's front grip, both parts of the weapon model
// so that they sway, kick, run and holster with it and hide in the scope with it; the same
// hand again on the knife while it swings and on the grenade while it is thrown; and what a
// hand carries to the weapon during a reload.

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace game {

struct RigHandsAt {
  engine::Object& holder;  // the rig's root (its animator and components)
  engine::Object& pivot;   // the weapon model's frame
  engine::Object& knife;   // the knife's frame
  engine::Object& knife_handle;
};

// Makes the hands of weapon `weapon` and the component that shows each where it belongs.
void build_rig_hands(const RigHandsAt& at, int weapon);

// The rig's root in the eye, and the grenade's spawn point there [Units: wu]. The shots leave
// from the muzzle under this root: moving it moves where every shot starts, and with it how
// fights go, so the hands fit the weapon rather than the weapon the hands.
constexpr glm::vec3 kRigInEye{0.16f, -0.15f, 0.42f};
constexpr glm::vec3 kGrenadeSpawnInEye{0.1f, -0.1f, 0.7f};
// The throwing hand's rest in the rig's root, below the view; the throw animation moves it
// from there [Units: the rig's].
constexpr glm::vec3 kThrowHandRest{-0.26f, -0.36f, 0.12f};
// The throw: its length, and when the grenade leaves the hand (the controller's spawn delay).
constexpr float kGrenadeThrowSeconds = 0.9f;
constexpr float kGrenadeLeavesHandSeconds = 0.35f;
constexpr float kGrenadeRelease = kGrenadeLeavesHandSeconds / kGrenadeThrowSeconds;  // of the state
// The launcher's reload: the new rocket shows in the hand from this point of the state until
// half way, when the loaded one shows in the tube.
constexpr float kRocketCarriedFrom = 0.15f;
// The carried rocket's neck in the supporting hand's frame: it rides on the fist.
constexpr glm::vec3 kCarriedRocketInHand{0.0f, 0.1f, 0.06f};
// The shell the bolt-action's trigger hand feeds, in that hand's frame.
constexpr glm::vec3 kShellInHand{0.0f, 0.035f, 0.03f};

}  // namespace game
