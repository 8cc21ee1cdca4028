#include "game/models/weapon_model.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "game/saved_progress.hpp"

namespace game {
namespace {

using engine::Object;

const glm::quat kAlongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // a Y-shape laid forward
const glm::quat kAlongX = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
constexpr float kGripRake = 18.0f;  // the pistol grips lean back at the bottom [Units: degrees]
// The launcher rides higher on the shoulder than a rifle in the hands: its grips, and the hands
// on them, come into the view.
constexpr glm::vec3 kLauncherLift{0.0f, 0.07f, 0.0f};

// ---------------------------------------------------------------- shared shapes

// A barrel of unit length and diameter, a little thinner toward the muzzle, with a crown.
engine::MeshPtr barrel_mesh() {
  static const engine::MeshPtr m = engine::meshes::lathe({{0.0f, -0.5f},
                                                          {0.5f, -0.5f},
                                                          {0.5f, -0.5f},
                                                          {0.38f, 0.44f},
                                                          {0.44f, 0.45f},
                                                          {0.44f, 0.5f},
                                                          {0.44f, 0.5f},
                                                          {0.0f, 0.5f}},
                                                         12, "barrel");
  return m;
}

// A rifle scope, eyepiece at -Y, objective at +Y [Units: model].
engine::MeshPtr scope_mesh() {
  static const engine::MeshPtr m = engine::meshes::lathe({{0.0f, -0.17f},
                                                          {0.03f, -0.17f},
                                                          {0.03f, -0.17f},
                                                          {0.031f, -0.12f},
                                                          {0.021f, -0.085f},
                                                          {0.021f, 0.05f},
                                                          {0.037f, 0.12f},
                                                          {0.037f, 0.17f},
                                                          {0.037f, 0.17f},
                                                          {0.0f, 0.17f}},
                                                         14, "scope");
  return m;
}

// A short low cylinder for small round parts (turrets, knobs' stems, bands) [unit size].
engine::MeshPtr small_cylinder() {
  static const engine::MeshPtr m = engine::meshes::lathe(
      {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, 10, "small cylinder");
  return m;
}

// The launcher's tube, length 1 along Y, flared at the back, lipped at the front [Units: model].
engine::MeshPtr launcher_tube_mesh() {
  static const engine::MeshPtr m = engine::meshes::lathe({{0.0f, -0.5f},
                                                          {0.088f, -0.5f},
                                                          {0.088f, -0.5f},
                                                          {0.07f, -0.4f},
                                                          {0.066f, -0.36f},
                                                          {0.066f, 0.43f},
                                                          {0.066f, 0.43f},
                                                          {0.075f, 0.44f},
                                                          {0.075f, 0.5f},
                                                          {0.075f, 0.5f},
                                                          {0.0f, 0.5f}},
                                                         16, "launcher tube");
  return m;
}

// The part of a rocket that stands out of the tube: a neck, the cone, the body, the nose
// [Units: model, from the mouth forward along Y].
engine::MeshPtr warhead_mesh() {
  static const engine::MeshPtr m = engine::meshes::lathe({{0.0f, 0.0f},
                                                          {0.03f, 0.0f},
                                                          {0.03f, 0.0f},
                                                          {0.03f, 0.04f},
                                                          {0.074f, 0.1f},
                                                          {0.076f, 0.17f},
                                                          {0.05f, 0.25f},
                                                          {0.012f, 0.3f},
                                                          {0.0f, 0.305f}},
                                                         14, "warhead");
  return m;
}

// ---------------------------------------------------------------- layouts

WeaponLayout make_layout(const WeaponSpec& entry) {
  WeaponLayout l;
  const float rake = glm::radians(kGripRake);
  if (entry.weapon_class == WeaponClass::rocket_launcher) {
    l.grip = kLauncherLift + glm::vec3(0.0f, -0.115f, -0.03f);
    l.grip_axis = {0.0f, std::cos(rake), std::sin(rake)};
    l.support = kLauncherLift + glm::vec3(0.0f, -0.11f, 0.3f);
    l.support_axis = {0.0f, 1.0f, 0.0f};
    l.mouth = kLauncherLift + glm::vec3(0.0f, 0.02f, 0.6f);
    l.muzzle_z = 0.7f;
    return l;
  }
  l.grip = {0.0f, -0.105f, -0.1f};
  l.grip_axis = {0.0f, std::cos(rake), std::sin(rake)};
  l.support = {0.0f, -0.03f, 0.38f};
  l.support_axis = {0.0f, 0.0f, 1.0f};
  l.magazine = {0.0f, -0.06f, 0.07f};
  l.bolt = {0.0f, 0.02f, -0.06f};
  l.bolt_knob = {0.085f, -0.012f, 0.0f};
  l.muzzle_z = 0.2f + entry.barrel_length + 0.02f + (entry.silencer ? 0.18f : 0.0f);
  return l;
}

// ---------------------------------------------------------------- models

struct Builder {
  engine::Scene& scene;
  std::uint32_t layer;
  engine::MeshRenderer& part(Object& parent, const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m,
                             glm::vec3 at, glm::vec3 size, glm::quat r = glm::quat(1, 0, 0, 0)) const {
    Object& o = scene.create_object(name, &parent);
    o.set_local_position(at);
    o.set_local_scale(size);
    o.set_local_rotation(r);
    auto& renderer = o.add<engine::MeshRenderer>(std::move(mesh), m);
    renderer.layer = layer;
    return renderer;
  }
  Object& empty(Object& parent, const char* name, glm::vec3 at) const {
    Object& o = scene.create_object(name, &parent);
    o.set_local_position(at);
    return o;
  }
};

struct Materials {
  engine::MaterialPtr body, trim, steel, black, brass, glass;
};

const Materials& materials(int weapon) {
  static const auto all = [] {
    std::array<Materials, keys::kWeaponCount> m;
    const auto steel = engine::make_material({0.2f, 0.21f, 0.23f, 1});
    const auto black = engine::make_material({0.06f, 0.06f, 0.065f, 1});
    const auto brass = engine::make_material({0.85f, 0.65f, 0.25f, 1});
    const auto glass = engine::make_material({0.25f, 0.55f, 0.85f, 1}, true);
    for (std::size_t w = 0; w < m.size(); ++w) {
      const WeaponSpec& entry = weapon_specs()[w];
      m[w] = {engine::make_material(entry.body_color), engine::make_material(entry.trim_color), steel, black, brass, glass};
    }
    return m;
  }();
  return all[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

WeaponModelParts build_rifle(const Builder& b, Object& root, const WeaponSpec& entry, const WeaponLayout& l,
                             const Materials& m) {
  WeaponModelParts parts;
  const bool sniper = entry.weapon_class == WeaponClass::sniper;
  const engine::MeshPtr box = engine::meshes::box();
  const glm::quat rake = glm::angleAxis(glm::radians(kGripRake), glm::vec3(1, 0, 0));
  // The furniture is the trim (a bolt-action's wood); a sniper's fore-end matches its body.
  const engine::MaterialPtr& wood = m.trim;
  const engine::MaterialPtr& forend = sniper ? m.body : m.trim;
  b.part(root, "Receiver", box, m.body, {0, 0, 0}, {0.07f, 0.09f, 0.42f});
  b.part(root, "Barrel", barrel_mesh(), m.steel, {0, 0.012f, 0.2f + entry.barrel_length * 0.5f},
         {0.036f, entry.barrel_length, 0.036f}, kAlongZ);
  b.part(root, "Forend", box, forend, {0, -0.03f, 0.36f}, {0.066f, 0.066f, 0.34f});
  b.part(root, "ForendTip", box, forend, {0, -0.025f, 0.535f}, {0.056f, 0.05f, 0.03f});
  // The stock: butt, comb under the cheek, the wrist down to the grip, a rubber pad.
  b.part(root, "Stock", box, wood, {0, -0.045f, -0.35f}, {0.058f, 0.13f, 0.28f});
  b.part(root, "Comb", box, wood, {0, 0.03f, -0.33f}, {0.05f, 0.04f, 0.22f});
  b.part(root, "StockWrist", box, wood, {0, -0.03f, -0.19f}, {0.052f, 0.08f, 0.1f},
         glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0)));
  b.part(root, "ButtPad", box, m.black, {0, -0.045f, -0.495f}, {0.062f, 0.138f, 0.02f});
  b.part(root, "Grip", box, wood, l.grip, {0.044f, 0.12f, 0.058f}, rake);
  // Trigger and guard, ahead of the grip.
  b.part(root, "TriggerGuard", box, m.black, {0, -0.082f, -0.02f}, {0.012f, 0.008f, 0.085f});
  b.part(root, "Trigger", box, m.steel, {0, -0.06f, -0.035f}, {0.008f, 0.035f, 0.01f},
         glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  // The magazine (a part of its own: the sniper's reload takes it out), with a cartridge on top.
  Object& magazine = b.empty(root, "Magazine", l.magazine);
  if (sniper) {
    b.part(magazine, "MagazineBody", box, m.black, {0, -0.045f, 0}, {0.044f, 0.12f, 0.075f},
           glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
  } else {
    b.part(magazine, "MagazineBody", box, m.steel, {0, -0.005f, 0}, {0.05f, 0.03f, 0.1f});
  }
  parts.cartridge = &b.part(magazine, "Cartridge", small_cylinder(), m.brass, {0, 0.025f, 0}, {0.02f, 0.05f, 0.02f},
                            kAlongZ);
  // The bolt, closed: its body in the receiver, its handle out to the right with a knob.
  Object& bolt = b.empty(root, "Bolt", l.bolt);
  b.part(bolt, "BoltBody", small_cylinder(), m.steel, {0, 0, 0.02f}, {0.032f, 0.16f, 0.032f}, kAlongZ);
  b.part(bolt, "BoltHandle", small_cylinder(), m.steel, {0.05f, -0.006f, 0}, {0.011f, 0.07f, 0.011f},
         kAlongX * glm::angleAxis(glm::radians(-10.0f), glm::vec3(1, 0, 0)));
  b.part(bolt, "BoltKnob", engine::meshes::low_sphere(), m.black, l.bolt_knob, glm::vec3(0.03f));
  if (sniper) {
    // The scope on its two rings, with its turrets and its lenses.
    const glm::vec3 at{0, 0.095f, 0.03f};
    constexpr float kScope = 0.85f;
    b.part(root, "Scope", scope_mesh(), m.body, at, glm::vec3(kScope), kAlongZ);
    b.part(root, "ScopeLens", small_cylinder(), m.glass, at + glm::vec3(0, 0, 0.171f * kScope),
           glm::vec3(0.068f, 0.004f, 0.068f) * kScope, kAlongZ);
    b.part(root, "ScopeEyepiece", small_cylinder(), m.black, at + glm::vec3(0, 0, -0.171f * kScope),
           glm::vec3(0.054f, 0.004f, 0.054f) * kScope, kAlongZ);
    b.part(root, "Turret", small_cylinder(), m.black, at + glm::vec3(0, 0.026f, -0.01f), {0.024f, 0.02f, 0.024f});
    b.part(root, "SideTurret", small_cylinder(), m.black, at + glm::vec3(0.026f, 0, -0.01f), {0.022f, 0.018f, 0.022f},
           kAlongX);
    for (float z : {-0.06f, 0.08f}) b.part(root, "ScopeRing", box, m.black, {0, 0.065f, z}, {0.03f, 0.04f, 0.02f});
    if (!entry.silencer) {
      b.part(root, "MuzzleBrake", small_cylinder(), m.black, {0, 0.012f, 0.2f + entry.barrel_length - 0.01f},
             {0.042f, 0.06f, 0.042f}, kAlongZ);
    }
  } else {
    // A hunting scope, a post sight at the muzzle.
    b.part(root, "FrontSight", box, m.black, {0, 0.045f, 0.2f + entry.barrel_length - 0.03f}, {0.008f, 0.04f, 0.02f});
    b.part(root, "Scope", scope_mesh(), m.body, {0, 0.1f, 0.0f}, {0.85f, 0.85f, 0.85f}, kAlongZ);
    b.part(root, "ScopeLens", small_cylinder(), m.glass, {0, 0.1f, 0.145f}, {0.058f, 0.004f, 0.058f}, kAlongZ);
    for (float z : {-0.05f, 0.07f}) b.part(root, "ScopeRing", box, m.black, {0, 0.07f, z}, {0.03f, 0.045f, 0.02f});
  }
  parts.silencer = &b.part(root, "Silencer", small_cylinder(), m.black, {0, 0.012f, 0.2f + entry.barrel_length + 0.1f},
                           {0.046f, 0.18f, 0.046f}, kAlongZ);
  return parts;
}

WeaponModelParts build_launcher(const Builder& b, Object& root, const WeaponLayout& l, const Materials& m) {
  WeaponModelParts parts;
  const engine::MeshPtr box = engine::meshes::box();
  const glm::quat rake = glm::angleAxis(glm::radians(kGripRake), glm::vec3(1, 0, 0));
  b.part(root, "Tube", launcher_tube_mesh(), m.body, kLauncherLift + glm::vec3(0, 0.02f, 0.1f), glm::vec3(1.0f), kAlongZ);
  b.part(root, "Bore", small_cylinder(), m.black, l.mouth + glm::vec3(0, 0, 0.001f), {0.132f, 0.002f, 0.132f}, kAlongZ);
  for (float z : {-0.22f, 0.42f}) {
    b.part(root, "Band", small_cylinder(), m.steel, kLauncherLift + glm::vec3(0, 0.02f, z), {0.142f, 0.03f, 0.142f},
           kAlongZ);
  }
  parts.loaded_rocket = &b.part(root, "Warhead", warhead_mesh(), m.trim, l.mouth, glm::vec3(1.0f), kAlongZ);
  // The grips: the trigger hand's under the middle, the other hand's ahead of it.
  b.part(root, "Grip", box, m.black, l.grip, {0.044f, 0.13f, 0.056f}, rake);
  b.part(root, "TriggerGuard", box, m.black, kLauncherLift + glm::vec3(0, -0.085f, 0.045f), {0.012f, 0.008f, 0.075f});
  b.part(root, "Trigger", box, m.steel, kLauncherLift + glm::vec3(0, -0.065f, 0.03f), {0.008f, 0.03f, 0.01f});
  b.part(root, "GripMount", box, m.body, kLauncherLift + glm::vec3(0, -0.055f, 0.0f), {0.05f, 0.03f, 0.16f});
  b.part(root, "FrontGrip", box, m.black, l.support, {0.04f, 0.12f, 0.046f});
  b.part(root, "FrontMount", box, m.body, kLauncherLift + glm::vec3(0, -0.055f, 0.3f), {0.046f, 0.03f, 0.07f});
  b.part(root, "ShoulderRest", box, m.black, kLauncherLift + glm::vec3(0, -0.05f, -0.3f), {0.05f, 0.05f, 0.14f});
  // The sight on the left: a mount, a short optic, its lens; a folding front post.
  b.part(root, "Sight", box, m.black, kLauncherLift + glm::vec3(-0.07f, 0.085f, 0.12f), {0.028f, 0.04f, 0.1f});
  b.part(root, "SightOptic", scope_mesh(), m.black, kLauncherLift + glm::vec3(-0.078f, 0.12f, 0.12f), glm::vec3(0.55f),
         kAlongZ);
  b.part(root, "SightLens", small_cylinder(), m.glass, kLauncherLift + glm::vec3(-0.078f, 0.12f, 0.12f + 0.094f),
         {0.04f, 0.003f, 0.04f}, kAlongZ);
  b.part(root, "FrontPost", box, m.black, kLauncherLift + glm::vec3(-0.07f, 0.11f, 0.5f), {0.008f, 0.06f, 0.008f});
  return parts;
}

}  // namespace

const WeaponLayout& weapon_layout(int weapon) {
  static const auto all = [] {
    std::array<WeaponLayout, keys::kWeaponCount> l;
    for (std::size_t w = 0; w < l.size(); ++w) l[w] = make_layout(weapon_specs()[w]);
    return l;
  }();
  return all[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

WeaponModelParts build_weapon_model(Object& parent, int weapon, std::uint32_t layer) {
  const Builder b{parent.scene(), layer};
  const WeaponSpec& entry = weapon_spec(weapon);
  if (entry.weapon_class == WeaponClass::rocket_launcher) {
    return build_launcher(b, parent, weapon_layout(weapon), materials(weapon));
  }
  return build_rifle(b, parent, entry, weapon_layout(weapon), materials(weapon));
}

void build_carried_rocket(Object& parent, int weapon, std::uint32_t layer) {
  const Builder b{parent.scene(), layer};
  const Materials& m = materials(weapon);
  b.part(parent, "CarriedWarhead", warhead_mesh(), m.trim, {0, 0, 0}, glm::vec3(1.0f), kAlongZ);
  b.part(parent, "CarriedMotor", small_cylinder(), m.body, {0, 0, -0.14f}, {0.06f, 0.28f, 0.06f}, kAlongZ);
}

}  // namespace game
