#include "player_rigs.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "game/jumpScript.hpp"
#include "game/onCollisionScript.hpp"
#include "game/saved_progress.hpp"
#include "packages/touch_controls.hpp"

namespace game {
namespace {

using engine::Object;

enum class Kind { sniper, bolt_action, rocket_launcher };

struct WeaponLook {
  Kind kind;
  glm::vec4 body;
  glm::vec4 trim;
  float length;  // barrel or tube length [Units: wu, before the rig's scale]
};

// Weapons 0 to 4 are scoped rifles, 5 to 7 bolt-action rifles, 8 to 10 rocket launchers.
WeaponLook look_of(int weapon) {
  static const glm::vec4 bodies[] = {{0.14f, 0.15f, 0.17f, 1}, {0.22f, 0.25f, 0.18f, 1}, {0.32f, 0.30f, 0.26f, 1},
                                     {0.10f, 0.12f, 0.20f, 1}, {0.45f, 0.45f, 0.47f, 1}, {0.18f, 0.14f, 0.12f, 1},
                                     {0.20f, 0.20f, 0.20f, 1}, {0.30f, 0.18f, 0.12f, 1}, {0.25f, 0.32f, 0.20f, 1},
                                     {0.35f, 0.30f, 0.22f, 1}, {0.16f, 0.16f, 0.18f, 1}};
  static const glm::vec4 trims[] = {{0.36f, 0.24f, 0.14f, 1}, {0.15f, 0.15f, 0.15f, 1}, {0.60f, 0.50f, 0.30f, 1},
                                    {0.70f, 0.55f, 0.15f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.52f, 0.32f, 0.16f, 1},
                                    {0.45f, 0.28f, 0.15f, 1}, {0.60f, 0.40f, 0.22f, 1}, {0.70f, 0.20f, 0.15f, 1},
                                    {0.15f, 0.15f, 0.15f, 1}, {0.85f, 0.65f, 0.10f, 1}};
  const auto i = static_cast<std::size_t>(weapon % keys::kWeaponCount);
  const Kind kind = weapon <= 4 ? Kind::sniper : weapon <= 7 ? Kind::bolt_action : Kind::rocket_launcher;
  return {kind, bodies[i], trims[i], 0.45f + 0.03f * static_cast<float>(weapon % 5)};
}

void weapon_model(Object& holder, int weapon) {
  engine::Scene& s = holder.scene();
  const WeaponLook look = look_of(weapon);
  const auto body = engine::make_material(look.body);
  const auto trim = engine::make_material(look.trim);
  Object& model = s.create_object("Weapon" + std::to_string(weapon), &holder);
  model.set_local_position({0.16f, -0.15f, 0.42f});
  model.set_local_scale(glm::vec3(0.6f));
  auto part = [&](const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m, glm::vec3 at, glm::vec3 size,
                  glm::quat r = glm::quat(1, 0, 0, 0)) {
    Object& o = s.create_object(name, &model);
    o.set_local_position(at);
    o.set_local_scale(size);
    o.set_local_rotation(r);
    o.add<engine::MeshRenderer>(std::move(mesh), m).layer = engine::kLayerWeapon;
  };
  const glm::quat along_z = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  if (look.kind == Kind::rocket_launcher) {
    part("Tube", engine::meshes::cylinder(), body, {0, 0.02f, 0.1f}, {0.13f, 1.0f, 0.13f}, along_z);
    part("Warhead", engine::meshes::sphere(), trim, {0, 0.02f, 0.62f}, {0.11f, 0.11f, 0.16f});
    part("Grip", engine::meshes::box(), trim, {0, -0.11f, 0.0f}, {0.05f, 0.14f, 0.06f});
    part("Sight", engine::meshes::box(), trim, {-0.07f, 0.1f, 0.15f}, {0.03f, 0.06f, 0.08f});
  } else {
    part("Receiver", engine::meshes::box(), body, {0, 0, 0}, {0.07f, 0.09f, 0.42f});
    part("Barrel", engine::meshes::cylinder(), body, {0, 0.01f, 0.2f + look.length * 0.5f}, {0.03f, look.length, 0.03f},
         along_z);
    part("Stock", engine::meshes::box(), trim, {0, -0.03f, -0.3f}, {0.06f, 0.12f, 0.26f});
    part("Grip", engine::meshes::box(), trim, {0, -0.1f, -0.08f}, {0.05f, 0.13f, 0.06f},
         glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0)));
    if (look.kind == Kind::sniper) {
      part("Scope", engine::meshes::cylinder(), body, {0, 0.085f, 0.02f}, {0.05f, 0.3f, 0.05f}, along_z);
    } else {
      part("Bolt", engine::meshes::sphere(), trim, {0.06f, 0.03f, -0.05f}, {0.04f, 0.04f, 0.04f});
    }
  }
  Object& muzzle = s.create_object("Muzzle", &model);
  muzzle.set_local_position({0, 0.01f, look.kind == Kind::rocket_launcher ? 0.7f : 0.2f + look.length + 0.02f});
}

}  // namespace

std::vector<engine::Template> build_player_rigs(const RigWiring& wiring) {
  std::vector<engine::Template> rigs;
  for (int weapon = 0; weapon < keys::kWeaponCount; ++weapon) {
    rigs.push_back(engine::Template{"Player", [wiring, weapon](Object& root) {
                                      engine::Scene& s = root.scene();
                                      root.set_tag("Player");
                                      root.add<engine::Collider>(engine::CapsuleShape{0.4f, 1.8f}).friction = 0.0f;
                                      auto& body = root.add<engine::RigidBody>();
                                      body.mass = 7.0f;  // a jump of 35 N s lifts by 5 m/s
                                      body.freeze_rotation = true;
                                      auto& footsteps = root.add<engine::AudioSource>();
                                      auto& results = root.add<engine::AudioSource>();
                                      auto& player = root.add<jumpScript>();
                                      player.MainRemote = wiring.main_remote;
                                      player.DeathRemote = wiring.death_remote;
                                      player.walking = wiring.settings.footstep_walk;
                                      player.running = wiring.settings.footstep_run;
                                      player.clearedSounds = wiring.settings.cleared;
                                      player.failedSounds = wiring.settings.failed;
                                      player.Is_AudioSource1 = engine::Handle<engine::AudioSource>(footsteps);
                                      player.Is_AudioSource2 = engine::Handle<engine::AudioSource>(results);
                                      root.add<onCollisionScript>();
                                      root.add<touch::JoystickMover>();

                                      Object& eye = s.create_object("Main Camera", &root);
                                      eye.set_local_position({0, 0.7f, 0});
                                      auto& camera = eye.add<engine::Camera>();
                                      camera.main = true;
                                      Object& gun_eye = s.create_object("Gun Camera", &eye);
                                      auto& gun_camera = gun_eye.add<engine::Camera>();
                                      gun_camera.depth = 1;
                                      gun_camera.clear_depth_only = true;
                                      gun_camera.layer_mask = engine::kLayerWeapon;
                                      gun_camera.field_of_view = 40.0f;
                                      gun_camera.near_plane = 0.01f;
                                      weapon_model(eye, weapon);

                                      auto& look = root.add<touch::FirstPersonLook>();
                                      look.yaw = root.handle();
                                      look.pitch = eye.handle();
                                    }});
  }
  return rigs;
}

}  // namespace game
