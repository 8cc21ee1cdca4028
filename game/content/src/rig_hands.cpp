#include "rig_hands.hpp"

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "game/ShownWhilePlaying.hpp"
#include "game/saved_progress.hpp"
#include "game/models/hand_model.hpp"
#include "game/models/weapon_model.hpp"

namespace game {
namespace {

using engine::Object;

constexpr float kHandSize = 1.25f;  // the hands beside the models (which are smaller than life)
// The grenade's diameter in the hand: smaller than the thrown one, which is seen from further
// away [Units: wu].
constexpr float kGrenadeInHand = 0.09f;

struct Look {
  engine::MaterialPtr glove = engine::make_material({0.27f, 0.23f, 0.19f, 1});
  engine::MaterialPtr sleeve = engine::make_material({0.3f, 0.33f, 0.24f, 1});
  engine::MaterialPtr grenade = engine::make_material({0.22f, 0.3f, 0.18f, 1});
  engine::MaterialPtr brass = engine::make_material({0.85f, 0.65f, 0.25f, 1});
};

const Look& look() {
  static const Look l;
  return l;
}

enum class Hand { trigger, support, knife, thrower, count };

HandGrip grip_of(Hand hand, int weapon) {
  const WeaponLayout& l = weapon_layout(weapon);
  const bool launcher = weapon_spec(weapon).weapon_class == WeaponClass::rocket_launcher;
  // The palm lies on the bar's side where the forearm comes from: the heel of the hand toward
  // the wrist, the knuckles where the fingers start round the bar.
  switch (hand) {
    case Hand::trigger:
      return {.side = 1.0f,
              .centre = l.grip,
              .axis = l.grip_axis,
              .palm = {1.0f, 0.0f, 0.1f},
              .bar_radius = 0.027f,
              .size = kHandSize,
              .trigger_finger = 0.85f,
              .elbow = {0.35f, -0.7f, -0.6f},
              .forearm_length = 0.6f};
    case Hand::support:
      if (launcher) {
        return {.side = -1.0f,
                .centre = l.support,
                .axis = l.support_axis,
                .palm = {-1.0f, 0.0f, 0.1f},
                .bar_radius = 0.025f,
                .size = kHandSize,
                .elbow = {-0.35f, -0.75f, -0.55f},
                .forearm_length = 0.7f};
      }
      return {.side = -1.0f,
              .centre = l.support,
              .axis = l.support_axis,
              .palm = {0.3f, -1.0f, 0.0f},
              .bar_radius = 0.036f,
              .size = kHandSize,
              .closed = 0.72f,
              .elbow = {-0.3f, -0.8f, -0.5f},
              .forearm_length = 0.7f};
    case Hand::knife:
      return {.side = -1.0f,
              .centre = {0.0f, 0.0f, -0.03f},
              .axis = {0.0f, 0.0f, 1.0f},
              .palm = {-1.0f, -0.3f, 0.0f},
              .bar_radius = 0.02f,
              .size = kHandSize,
              .elbow = {-0.75f, -0.55f, -0.35f},
              .forearm_length = 0.6f};
    case Hand::thrower:
    case Hand::count: break;
  }
  // The grenade sits on the upturned palm, the fingers round its front: it shows over the hand.
  return {.side = -1.0f,
          .centre = {0.0f, 0.0f, 0.0f},
          .axis = {-1.0f, 0.0f, 0.0f},
          .palm = {0.0f, -1.0f, 0.0f},
          .bar_radius = kGrenadeInHand * 0.5f / 0.6f,
          .size = kHandSize,
          .closed = 0.8f,
          .elbow = {0.0f, -0.6f, -1.0f},
          .forearm_length = 0.6f};
}

// Every hand's meshes, made once for the process.
const HandMeshes& meshes_of(Hand hand, int weapon) {
  static std::array<std::array<HandMeshes, static_cast<std::size_t>(Hand::count)>, keys::kWeaponCount> made;
  HandMeshes& m = made[static_cast<std::size_t>(weapon)][static_cast<std::size_t>(hand)];
  if (!m.glove) m = hand_meshes(grip_of(hand, weapon));
  return m;
}

// A hand's object standing at its grip centre in `parent`, with its glove and sleeve.
Object& make_hand(Object& parent, const char* name, Hand hand, int weapon,
                  std::vector<engine::Handle<engine::MeshRenderer>>& renderers) {
  engine::Scene& s = parent.scene();
  Object& o = s.create_object(name, &parent);
  o.set_local_position(grip_of(hand, weapon).centre);
  const HandMeshes& m = meshes_of(hand, weapon);
  for (auto [part, mesh, material] :
       {std::tuple{"Glove", m.glove, look().glove}, std::tuple{"Sleeve", m.sleeve, look().sleeve}}) {
    Object& piece = s.create_object(part, &o);
    auto& r = piece.add<engine::MeshRenderer>(mesh, material);
    r.layer = engine::kLayerWeapon;
    renderers.emplace_back(r);
  }
  return o;
}

engine::MeshRenderer& item(Object& parent, const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m,
                           glm::vec3 at, glm::vec3 size, glm::quat r = glm::quat(1, 0, 0, 0)) {
  Object& o = parent.scene().create_object(name, &parent);
  o.set_local_position(at);
  o.set_local_scale(size);
  o.set_local_rotation(r);
  auto& renderer = o.add<engine::MeshRenderer>(std::move(mesh), m);
  renderer.layer = engine::kLayerWeapon;
  return renderer;
}

}  // namespace

void build_rig_hands(const RigHandsAt& at, int weapon) {
  using Handles = std::vector<engine::Handle<engine::MeshRenderer>>;
  const WeaponClass kind = weapon_spec(weapon).weapon_class;
  Handles trigger_parts;
  Handles support_parts;
  // The knife's handle and its guard show with the hand that holds them.
  Handles knife_parts{engine::Handle<engine::MeshRenderer>(*at.knife_handle.get<engine::MeshRenderer>())};
  for (std::size_t i = 0; i < at.knife_handle.child_count(); ++i) {
    if (auto* r = at.knife_handle.child(i).get<engine::MeshRenderer>()) knife_parts.emplace_back(*r);
  }
  Handles thrower_parts;
  Object& trigger = make_hand(at.pivot, "TriggerHand", Hand::trigger, weapon, trigger_parts);
  Object& support = make_hand(at.pivot, "SupportHand", Hand::support, weapon, support_parts);
  make_hand(at.knife, "KnifeHand", Hand::knife, weapon, knife_parts);
  Object& thrower = make_hand(at.holder, "ThrowHand", Hand::thrower, weapon, thrower_parts);
  thrower.set_local_position(kThrowHandRest);
  thrower.set_local_scale(glm::vec3(0.6f));
  // The grenade sits in the throwing hand's grip.
  engine::MeshRenderer& grenade = item(thrower, "GrenadeInHand", engine::meshes::low_sphere(), look().grenade, {0, 0, 0},
                                       glm::vec3(kGrenadeInHand / 0.6f));

  auto& shown = at.holder.add<ShownWhilePlaying>();
  shown.rig = engine::Handle<engine::Animator>(*at.holder.get<engine::Animator>());
  // The hand leaves the weapon to swing the knife or throw the grenade.
  shown.groups.push_back({.renderers = support_parts, .states = {"Knife Attack 1", "GrenadeThrow"}, .except = true});
  shown.groups.push_back({.renderers = knife_parts, .states = {"Knife Attack 1"}});
  shown.groups.push_back({.renderers = thrower_parts, .states = {"GrenadeThrow"}});
  // The grenade leaves the hand when the controller throws it (its spawn delay over the state).
  shown.groups.push_back(
      {.renderers = {engine::Handle<engine::MeshRenderer>(grenade)}, .states = {"GrenadeThrow"}, .until = kGrenadeRelease});
  if (kind == WeaponClass::rocket_launcher) {
    // A new rocket, brought up from below and pushed into the tube; the loaded one shows half way.
    Object& carried = at.holder.scene().create_object("CarriedRocket", &support);
    carried.set_local_position(kCarriedRocketInHand);
    build_carried_rocket(carried, weapon, engine::kLayerWeapon);
    Handles rocket;
    for (std::size_t i = 0; i < carried.child_count(); ++i) {
      rocket.emplace_back(*carried.child(i).get<engine::MeshRenderer>());
    }
    shown.groups.push_back({.renderers = rocket, .states = {"Reload"}, .from = kRocketCarriedFrom, .until = 0.5f});
  } else if (kind == WeaponClass::bolt_action) {
    // The shell the trigger hand feeds into the open bolt.
    engine::MeshRenderer& shell = item(trigger, "HeldShell", engine::meshes::low_sphere(), look().brass, kShellInHand,
                                       {0.016f, 0.016f, 0.05f});
    shown.groups.push_back({.renderers = {engine::Handle<engine::MeshRenderer>(shell)},
                            .states = {"Inser Shell"},
                            .from = 0.15f,
                            .until = 0.7f});
  }
}

}  // namespace game
