#include "game/content/weapon_content.hpp"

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
  const char* name;
  glm::vec4 color;
  glm::vec4 end_color;
  bool additive;
  float gravity;
  float speed;
  engine::ClipPtr sound;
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
  static const std::vector<engine::Template> blood = {
      impact({"Blood", {0.6f, 0.02f, 0.02f, 1}, {0.35f, 0.0f, 0.0f, 0}, false, 6.0f, 2.5f, nullptr, 0.2f})};
  static const std::vector<engine::Template> metal = {
      impact({"MetalSparks", {1.0f, 0.9f, 0.5f, 1}, {1.0f, 0.4f, 0.1f, 0}, true, 4.0f, 4.0f, engine::synth::click()})};
  static const std::vector<engine::Template> dirt = {
      impact({"DirtPuff", {0.42f, 0.32f, 0.2f, 0.9f}, {0.35f, 0.28f, 0.2f, 0}, false, 3.0f, 1.6f, nullptr})};
  static const std::vector<engine::Template> concrete = {
      impact({"ConcreteDust", {0.7f, 0.7f, 0.68f, 0.9f}, {0.6f, 0.6f, 0.6f, 0}, false, 1.5f, 1.4f, nullptr})};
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

WeaponValues weapon_values(int weapon) {
  static const WeaponValues values[keys::kWeaponCount] = {
      {"RANGER", 3.0f, 10, 18000.0f, false},  {"HAWK", 3.0f, 10, 18000.0f, false},
      {"WHISPER", 2.0f, 6, 16000.0f, true},  {"FALCON", 3.5f, 12, 20000.0f, false},
      {"TITAN", 1.5f, 5, 24000.0f, false},   {"OLD BOLT", 1.0f, 5, 22000.0f, false},
      {"LONG BOLT", 1.2f, 5, 24000.0f, false}, {"GHOST BOLT", 1.1f, 6, 22000.0f, true},
      {"ROCKET", 0.8f, 1, 9000.0f, false},   {"TWIN ROCKET", 1.0f, 2, 9000.0f, false},
      {"STORM ROCKET", 1.2f, 3, 10000.0f, false}};
  return values[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

std::shared_ptr<const engine::AnimatorController> rig_controller() {
  static const auto controller = [] {
    using engine::ConditionMode;
    using engine::PartTrack;
    using engine::PoseKey;
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "rig";
    c->parameters = {{"Aim"}, {"Holster"}, {"Walk"}, {"Run"}, {"Inspect", engine::ParameterKind::trigger}};
    auto hold = [](glm::vec3 offset, glm::vec3 angles) {
      return PartTrack{"Pivot", {{0.0f, offset, angles}, {1.0f, offset, angles}}};
    };
    // Aiming brings the rifle to the middle, its scope just under the line of sight.
    const glm::vec3 aim_offset{-0.16f, 0.02f, -0.05f};
    auto knife_swing = PartTrack{"Knife", {{0.0f, {0, 0, 0}, {0, 0, 0}},
                                           {0.35f, {-0.1f, 0.05f, 0.25f}, {-10, -60, -30}},
                                           {1.0f, {0, 0, 0}, {0, 0, 0}}}};
    c->states = {
        {.name = "Idle", .length_seconds = 3.0f, .loop = true,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.5f, {0, -0.004f, 0}, {0.6f, 0, 0}}, {1.0f, {}, {}}}}}},
        {.name = "Walk", .length_seconds = 0.8f, .loop = true,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.25f, {0.008f, -0.012f, 0}, {0, 0, 2}},
                                      {0.5f, {}, {}}, {0.75f, {-0.008f, -0.012f, 0}, {0, 0, -2}}, {1.0f, {}, {}}}}}},
        {.name = "Run", .length_seconds = 0.5f, .loop = true,
         .pose = {PartTrack{"Pivot", {{0.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}},
                                      {0.5f, {0.05f, -0.09f, -0.05f}, {14, 30, 10}},
                                      {1.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}}}}}},
        {.name = "Aim", .length_seconds = 1.0f, .loop = true, .pose = {hold(aim_offset, {0, 0, 0})}},
        {.name = "Holster", .length_seconds = 1.0f, .loop = true, .pose = {hold({0.02f, -0.35f, -0.1f}, {45, 10, 0})}},
        {.name = "Fire", .length_seconds = 0.25f,
         .pose = {PartTrack{"Pivot", {{0.0f, {0, 0.01f, -0.07f}, {-9, 0, 0}}, {1.0f, {}, {}}}}}},
        {.name = "Aim Fire", .length_seconds = 0.25f,
         .pose = {PartTrack{"Pivot", {{0.0f, aim_offset + glm::vec3(0, 0.005f, -0.05f), {-5, 0, 0}},
                                      {1.0f, aim_offset, {0, 0, 0}}}}}},
        {.name = "Reload Out Of Ammo", .length_seconds = 1.6f,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.2f, {0, -0.08f, 0}, {15, 0, 35}},
                                      {0.7f, {0, -0.1f, 0}, {20, 0, 40}}, {1.0f, {}, {}}}}}},
        {.name = "Reload Ammo Left", .length_seconds = 1.2f,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.25f, {0, -0.06f, 0}, {10, 0, 28}},
                                      {0.7f, {0, -0.07f, 0}, {12, 0, 30}}, {1.0f, {}, {}}}}}},
        {.name = "Inspect", .length_seconds = 2.0f,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.3f, {-0.05f, 0.02f, 0}, {-5, -40, -25}},
                                      {0.7f, {-0.05f, 0.02f, 0}, {-5, -40, -25}}, {1.0f, {}, {}}}}}},
        {.name = "Knife Attack 1", .length_seconds = 0.6f,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.3f, {0.05f, -0.2f, -0.05f}, {30, 0, 0}}, {1.0f, {}, {}}}},
                  knife_swing}},
        {.name = "GrenadeThrow", .length_seconds = 0.9f,
         .pose = {PartTrack{"Pivot", {{0.0f, {}, {}}, {0.3f, {0, -0.3f, -0.05f}, {40, 0, 0}}, {0.7f, {0, -0.3f, 0}, {40, 0, 0}},
                                      {1.0f, {}, {}}}}}},
    };
    // Sounds that belong to the animation itself.
    c->states[10].behaviours.push_back([] { return std::make_unique<PlaySoundScript>(engine::synth::strike()); });
    c->states[11].behaviours.push_back([] { return std::make_unique<PlaySoundScript>(engine::synth::click()); });
    // The base states follow the bools; the one-shot states end back in Idle.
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
        {"Idle", {{"Walk", ConditionMode::is_false}, {"Run", ConditionMode::is_false}, {"Aim", ConditionMode::is_false},
                  {"Holster", ConditionMode::is_false}}},
    };
    for (const Base& from : bases) {
      if (std::string(from.name) == "Idle" || std::string(from.name) == "Walk") {
        c->transitions.push_back({.from = from.name, .to = "Inspect",
                                  .conditions = {{"Inspect", ConditionMode::trigger}}, .blend_seconds = 0.1f});
      }
      for (const Base& to : bases) {
        if (from.name == to.name) continue;
        c->transitions.push_back({.from = from.name, .to = to.name, .conditions = to.when, .blend_seconds = 0.15f});
      }
    }
    for (const char* shot : {"Fire", "Aim Fire", "Reload Out Of Ammo", "Reload Ammo Left", "Inspect", "Knife Attack 1",
                             "GrenadeThrow"}) {
      c->transitions.push_back({.from = shot, .to = "Idle", .exit_time = 1.0f, .blend_seconds = 0.1f});
    }
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

}  // namespace game
