#include "game/content/weapon_content.hpp"

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "game/BulletScript.hpp"
#include "game/PlaySoundScript.hpp"
#include "game/effects.hpp"
#include "game/saved_progress.hpp"

namespace game {
namespace {

using engine::Object;

struct ImpactLook {
  const char* name = "";
  glm::vec4 color{1.0f};
  glm::vec4 end_color{1.0f};
  bool additive = false;
  float gravity = 0.0f;
  float speed = 1.0f;
  engine::ClipPtr sound{};  // optional
  float size = 0.08f;
};

engine::Template impact(const ImpactLook& look) {
  return {look.name, [look](Object& root) {
            auto& p = root.add<engine::ParticleSystem>();
            p.color = look.color;
            p.end_color = look.end_color;
            p.additive = look.additive;
            p.gravity = look.gravity;
            p.speed = look.speed;
            p.spread = 0.7f;
            p.size = look.size;
            p.end_size = look.size * 0.3f;
            p.lifetime = 0.5f;
            root.add<engine::AudioSource>();
            auto& fx = root.add<ImpactEffect>();
            fx.sound = look.sound;
          }};
}

engine::Template projectile(const char* name, float radius, glm::vec3 tracer_size, glm::vec4 color) {
  static const std::vector<engine::Template> blood = {impact({.name = "Blood",
                                                               .color = {0.6f, 0.02f, 0.02f, 1},
                                                               .end_color = {0.35f, 0.0f, 0.0f, 0},
                                                               .gravity = 6.0f,
                                                               .speed = 2.5f,
                                                               .size = 0.2f})};
  static const std::vector<engine::Template> metal = {impact({.name = "MetalSparks",
                                                               .color = {1.0f, 0.9f, 0.5f, 1},
                                                               .end_color = {1.0f, 0.4f, 0.1f, 0},
                                                               .additive = true,
                                                               .gravity = 4.0f,
                                                               .speed = 4.0f,
                                                               .sound = engine::synth::click()})};
  static const std::vector<engine::Template> dirt = {impact({.name = "DirtPuff",
                                                              .color = {0.42f, 0.32f, 0.2f, 0.9f},
                                                              .end_color = {0.35f, 0.28f, 0.2f, 0},
                                                              .gravity = 3.0f,
                                                              .speed = 1.6f})};
  static const std::vector<engine::Template> concrete = {impact({.name = "ConcreteDust",
                                                                  .color = {0.7f, 0.7f, 0.68f, 0.9f},
                                                                  .end_color = {0.6f, 0.6f, 0.6f, 0},
                                                                  .gravity = 1.5f,
                                                                  .speed = 1.4f})};
  return {name, [=](Object& root) {
            root.add<engine::Collider>(engine::SphereShape{radius});
            auto& body = root.add<engine::RigidBody>();
            body.mass = 0.02f;
            body.use_gravity = false;
            body.continuous = true;  // fast enough to cross a hit zone in one step
            auto& bullet = root.add<BulletScript>();
            bullet.destroyAfter = 3.0f;
            bullet.destroyOnImpact = true;
            bullet.minDestroyTime = 0.1f;
            bullet.maxDestroyTime = 0.3f;
            bullet.bloodImpactTemplates = blood;
            bullet.metalImpactTemplates = metal;
            bullet.dirtImpactTemplates = dirt;
            bullet.concreteImpactTemplates = concrete;
            Object& tracer = root.scene().create_object("Tracer", &root);
            tracer.set_local_scale(tracer_size);
            tracer.set_local_position({0, 0, -tracer_size.z * 0.5f});
            tracer.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material(color, true));
          }};
}

}  // namespace

const WeaponTemplates& weapon_templates() {
  static const WeaponTemplates t = [] {
    WeaponTemplates w;
    w.bullet = projectile("Bullet", 0.03f, {0.015f, 0.015f, 0.5f}, {1.0f, 0.9f, 0.55f, 1});
    w.rocket = projectile("Rocket", 0.08f, {0.08f, 0.08f, 0.4f}, {0.9f, 0.5f, 0.2f, 1});
    w.casing = {"Casing", [](Object& root) {
                  Object& shell = root.scene().create_object("Shell", &root);
                  shell.set_local_scale({0.012f, 0.035f, 0.012f});
                  shell.set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
                  shell.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.85f, 0.65f, 0.25f, 1}));
                  root.add<engine::Collider>(engine::SphereShape{0.015f});
                  root.add<engine::RigidBody>().mass = 0.01f;
                  root.add<Casing>();
                }};
    w.grenade = {"Grenade", [](Object& root) {
                   Object& ball = root.scene().create_object("Shell", &root);
                   ball.set_local_scale(glm::vec3(0.14f));
                   ball.add<engine::MeshRenderer>(engine::meshes::sphere(), engine::make_material({0.22f, 0.3f, 0.18f, 1}));
                   root.add<engine::Collider>(engine::SphereShape{0.07f}).restitution = 0.3f;
                   root.add<engine::RigidBody>().mass = 0.4f;
                   root.add<Grenade>();
                 }};
    return w;
  }();
  return t;
}

const std::array<WeaponSpec, keys::kWeaponCount>& weapon_specs() {
  constexpr WeaponClass kSniper = WeaponClass::sniper;
  constexpr WeaponClass kBoltAction = WeaponClass::bolt_action;
  constexpr WeaponClass kRocketLauncher = WeaponClass::rocket_launcher;
  static const std::array<WeaponSpec, keys::kWeaponCount> specs = {{
      {.name = "RANGER", .weapon_class = kSniper, .fire_rate = 3.0f, .magazine = 10, .bullet_force = 18000.0f,
       .body_color = {0.14f, 0.15f, 0.17f, 1}, .trim_color = {0.36f, 0.24f, 0.14f, 1}, .barrel_length = 0.45f},
      {.name = "HAWK", .weapon_class = kSniper, .fire_rate = 3.0f, .magazine = 10, .bullet_force = 18000.0f,
       .random_muzzle_flash = true, .body_color = {0.22f, 0.25f, 0.18f, 1}, .trim_color = {0.15f, 0.15f, 0.15f, 1},
       .barrel_length = 0.48f},
      {.name = "WHISPER", .weapon_class = kSniper, .fire_rate = 2.0f, .magazine = 6, .bullet_force = 16000.0f,
       .silencer = true, .body_color = {0.32f, 0.30f, 0.26f, 1}, .trim_color = {0.60f, 0.50f, 0.30f, 1},
       .barrel_length = 0.51f},
      {.name = "FALCON", .weapon_class = kSniper, .fire_rate = 3.5f, .magazine = 12, .bullet_force = 20000.0f,
       .body_color = {0.10f, 0.12f, 0.20f, 1}, .trim_color = {0.70f, 0.55f, 0.15f, 1}, .barrel_length = 0.54f},
      {.name = "TITAN", .weapon_class = kSniper, .fire_rate = 1.5f, .magazine = 5, .bullet_force = 24000.0f,
       .random_muzzle_flash = true, .body_color = {0.45f, 0.45f, 0.47f, 1}, .trim_color = {0.10f, 0.10f, 0.10f, 1},
       .barrel_length = 0.57f},
      {.name = "OLD BOLT", .weapon_class = kBoltAction, .fire_rate = 1.0f, .magazine = 5, .bullet_force = 22000.0f,
       .body_color = {0.18f, 0.14f, 0.12f, 1}, .trim_color = {0.52f, 0.32f, 0.16f, 1}, .barrel_length = 0.45f},
      {.name = "LONG BOLT", .weapon_class = kBoltAction, .fire_rate = 1.2f, .magazine = 5, .bullet_force = 24000.0f,
       .body_color = {0.20f, 0.20f, 0.20f, 1}, .trim_color = {0.45f, 0.28f, 0.15f, 1}, .barrel_length = 0.48f},
      {.name = "GHOST BOLT", .weapon_class = kBoltAction, .fire_rate = 1.1f, .magazine = 6, .bullet_force = 22000.0f,
       .silencer = true, .random_muzzle_flash = true, .body_color = {0.30f, 0.18f, 0.12f, 1},
       .trim_color = {0.60f, 0.40f, 0.22f, 1}, .barrel_length = 0.51f},
      {.name = "ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 0.8f, .magazine = 1, .bullet_force = 9000.0f,
       .body_color = {0.25f, 0.32f, 0.20f, 1}, .trim_color = {0.70f, 0.20f, 0.15f, 1}},
      {.name = "TWIN ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 1.0f, .magazine = 2,
       .bullet_force = 9000.0f, .body_color = {0.35f, 0.30f, 0.22f, 1}, .trim_color = {0.15f, 0.15f, 0.15f, 1}},
      {.name = "STORM ROCKET", .weapon_class = kRocketLauncher, .fire_rate = 1.2f, .magazine = 3,
       .bullet_force = 10000.0f, .random_muzzle_flash = true, .body_color = {0.16f, 0.16f, 0.18f, 1},
       .trim_color = {0.85f, 0.65f, 0.10f, 1}},
  }};
  return specs;
}

const WeaponSpec& weapon_spec(int weapon) {
  return weapon_specs()[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

namespace {

engine::AnimState& state_named(engine::AnimatorController& c, std::string_view name) {
  auto it = std::find_if(c.states.begin(), c.states.end(),
                         [name](const engine::AnimState& s) { return s.name == name; });
  assert(it != c.states.end() && "the rig controller has no state of this name");
  return *it;
}

// The rig's states and transitions. The idle pose is reached through "Settle", which the
// rifle holds for a while after every move, shot, reload or swing: the inspect requests that
// walking schedules (each lands two seconds after its walking frame) find the rifle walking,
// running, aiming or settling, and "Settle" drops them when it ends. So a walking player can
// always aim and fire, also just after he stops; "Inspect" plays only when it is asked for
// while the rifle rests in "Idle", and walking or running breaks it off.
std::shared_ptr<const engine::AnimatorController> build_rig_controller(const WeaponSpec& spec) {
  using engine::ConditionMode;
  using engine::PartTrack;
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = std::string("rig ") + spec.name;
  c->parameters = {{.name = "Aim"}, {.name = "Holster"}, {.name = "Walk"}, {.name = "Run"},
                   {.name = "Inspect", .kind = engine::ParameterKind::trigger}};
  auto hold = [](glm::vec3 offset, glm::vec3 angles) {
    return PartTrack{.part = "Pivot", .keys = {{0.0f, offset, angles}, {1.0f, offset, angles}}};
  };
  // Aiming brings the rifle to the middle, its scope just under the line of sight.
  const glm::vec3 aim_offset{-0.16f, 0.02f, -0.05f};
  const PartTrack idle_bob{.part = "Pivot",
                           .keys = {{0.0f, {}, {}}, {0.5f, {0, -0.004f, 0}, {0.6f, 0, 0}}, {1.0f, {}, {}}}};
  const PartTrack knife_swing{.part = "Knife",
                              .keys = {{0.0f, {0, 0, 0}, {0, 0, 0}},
                                       {0.35f, {-0.1f, 0.05f, 0.25f}, {-10, -60, -30}},
                                       {1.0f, {0, 0, 0}, {0, 0, 0}}}};
  // Settles long enough for every inspect request of a walk to have come in.
  constexpr float kSettleSeconds = 2.5f;
  c->states = {
      {.name = "Idle", .length_seconds = 3.0f, .loop = true, .pose = {idle_bob}},
      {.name = "Settle", .length_seconds = kSettleSeconds, .pose = {idle_bob}},
      {.name = "Walk", .length_seconds = 0.8f, .loop = true,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.25f, {0.008f, -0.012f, 0}, {0, 0, 2}},
                                                    {0.5f, {}, {}}, {0.75f, {-0.008f, -0.012f, 0}, {0, 0, -2}},
                                                    {1.0f, {}, {}}}}}},
      {.name = "Run", .length_seconds = 0.5f, .loop = true,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}},
                                                    {0.5f, {0.05f, -0.09f, -0.05f}, {14, 30, 10}},
                                                    {1.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}}}}}},
      {.name = "Aim", .length_seconds = 1.0f, .loop = true, .pose = {hold(aim_offset, {0, 0, 0})}},
      {.name = "Holster", .length_seconds = 1.0f, .loop = true, .pose = {hold({0.02f, -0.35f, -0.1f}, {45, 10, 0})}},
      {.name = "Fire", .length_seconds = 0.25f,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {0, 0.01f, -0.07f}, {-9, 0, 0}}, {1.0f, {}, {}}}}}},
      {.name = "Aim Fire", .length_seconds = 0.25f,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, aim_offset + glm::vec3(0, 0.005f, -0.05f), {-5, 0, 0}},
                                                    {1.0f, aim_offset, {0, 0, 0}}}}}},
      {.name = "Reload Out Of Ammo", .length_seconds = spec.empty_reload_seconds,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.2f, {0, -0.08f, 0}, {15, 0, 35}},
                                                    {0.7f, {0, -0.1f, 0}, {20, 0, 40}}, {1.0f, {}, {}}}}}},
      {.name = "Reload Ammo Left", .length_seconds = spec.reload_seconds,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.25f, {0, -0.06f, 0}, {10, 0, 28}},
                                                    {0.7f, {0, -0.07f, 0}, {12, 0, 30}}, {1.0f, {}, {}}}}}},
      {.name = "Inspect", .length_seconds = 2.0f,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.3f, {-0.05f, 0.02f, 0}, {-5, -40, -25}},
                                                    {0.7f, {-0.05f, 0.02f, 0}, {-5, -40, -25}}, {1.0f, {}, {}}}}}},
      {.name = "Knife Attack 1", .length_seconds = 0.6f,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {}, {}}, {0.3f, {0.05f, -0.2f, -0.05f}, {30, 0, 0}}, {1.0f, {}, {}}}},
                knife_swing}},
      {.name = "GrenadeThrow", .length_seconds = 0.9f,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.3f, {0, -0.3f, -0.05f}, {40, 0, 0}},
                                                    {0.7f, {0, -0.3f, 0}, {40, 0, 0}}, {1.0f, {}, {}}}}}},
  };
  // Sounds that belong to the animation itself.
  auto sound_on_entry = [&](std::string_view state, engine::ClipPtr clip) {
    state_named(*c, state).behaviours.push_back([clip] { return std::make_unique<PlaySoundScript>(clip); });
  };
  sound_on_entry("Knife Attack 1", engine::synth::strike());
  sound_on_entry("GrenadeThrow", engine::synth::click());

  // The moving and holding states follow the bools, in this order of precedence.
  struct Base {
    const char* name;
    std::vector<engine::Condition> when;
  };
  const std::vector<Base> bases = {
      {"Holster", {{"Holster", ConditionMode::is_true}}},
      {"Aim", {{"Aim", ConditionMode::is_true}, {"Holster", ConditionMode::is_false}}},
      {"Run", {{"Run", ConditionMode::is_true}, {"Aim", ConditionMode::is_false}, {"Holster", ConditionMode::is_false}}},
      {"Walk", {{"Walk", ConditionMode::is_true}, {"Run", ConditionMode::is_false}, {"Aim", ConditionMode::is_false},
                {"Holster", ConditionMode::is_false}}},
  };
  const std::vector<engine::Condition> at_rest = {{"Walk", ConditionMode::is_false},
                                                  {"Run", ConditionMode::is_false},
                                                  {"Aim", ConditionMode::is_false},
                                                  {"Holster", ConditionMode::is_false}};
  for (const char* from : {"Idle", "Settle", "Holster", "Aim", "Run", "Walk"}) {
    for (const Base& to : bases) {
      if (std::string_view(from) == to.name) continue;
      c->transitions.push_back({.from = from, .to = to.name, .conditions = to.when, .blend_seconds = 0.15f});
    }
  }
  for (const Base& from : bases) {
    c->transitions.push_back({.from = from.name, .to = "Settle", .conditions = at_rest, .blend_seconds = 0.15f});
  }
  // The end of "Settle" consumes a pending inspect request, if there is one.
  c->transitions.push_back({.from = "Settle", .to = "Idle", .conditions = {{"Inspect", ConditionMode::trigger}},
                            .exit_time = 1.0f, .blend_seconds = 0.1f});
  c->transitions.push_back({.from = "Settle", .to = "Idle", .exit_time = 1.0f, .blend_seconds = 0.1f});
  std::vector<engine::Condition> inspect_at_rest = at_rest;
  inspect_at_rest.push_back({"Inspect", ConditionMode::trigger});
  c->transitions.push_back({.from = "Idle", .to = "Inspect", .conditions = inspect_at_rest, .blend_seconds = 0.1f});
  // Walking, running or holstering breaks an inspect off.
  for (const Base& to : bases) {
    c->transitions.push_back({.from = "Inspect", .to = to.name, .conditions = to.when, .blend_seconds = 0.15f});
  }
  // The one-shot states end in "Settle".
  for (const char* shot : {"Fire", "Aim Fire", "Reload Out Of Ammo", "Reload Ammo Left", "Inspect", "Knife Attack 1",
                           "GrenadeThrow"}) {
    c->transitions.push_back({.from = shot, .to = "Settle", .exit_time = 1.0f, .blend_seconds = 0.1f});
  }
  assert(c->problems().empty() && "the rig controller names unknown states or parameters");
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> rig_controller(int weapon) {
  static const auto controllers = [] {
    std::array<std::shared_ptr<const engine::AnimatorController>, keys::kWeaponCount> all;
    for (std::size_t w = 0; w < all.size(); ++w) all[w] = build_rig_controller(weapon_specs()[w]);
    return all;
  }();
  return controllers[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

}  // namespace game
