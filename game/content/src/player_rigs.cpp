/*
 * Produces one player template per weapon. build_player_rigs wraps the construction in a callback
 * that sets up the body, its sounds and movement, the main camera, and a second camera that draws
 * only the weapon layer. The callback then calls weapon_rig, which builds the model, muzzle, scope
 * and knife under the eye and attaches the controller for the weapon's class. The two halves meet
 * again through the holder's name and the shared base WeaponCommon, by which the callback finds
 * the controller it has to frame.
 */
#include "player_rigs.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/particles.hpp"
#include "game/CrosshairAim.hpp"
#include "game/ScopedLook.hpp"
#include "game/BoltActionSniperScriptKTSR.hpp"
#include "game/FollowGunZoom.hpp"
#include "game/ViewModelFraming.hpp"
#include "game/KnifeBlade.hpp"
#include "game/RocketLauncherScriptKTSR.hpp"
#include "game/ScopeOverlay.hpp"
#include "game/SniperScriptKTSR.hpp"
#include "game/content/sound_mix.hpp"
#include "game/content/weapon_content.hpp"
#include "rig_hands.hpp"
#include "game/models/weapon_model.hpp"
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

// The scope's view: dark all round, a clear circle with a reticle in the middle.
// The sniper rifles' reticle is a thin cross; the bolt-action rifles' a duplex: heavy posts
// that thin out toward a centre dot.
engine::TexturePtr make_scope_texture(bool duplex) {
  {
    auto t = std::make_shared<engine::Texture>();
    // 512 by 288 is 16:9, the same shape the scope plane is given in weapon_rig, so the lens stays
    // round.
    constexpr int kW = 512;
    constexpr int kH = 288;
    t->width = kW;
    t->height = kH;
    t->rgba.assign(static_cast<std::size_t>(kW * kH * 4), 0);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Both axes are divided by half the height, so r measures a true circle: 1 at the top and
        // bottom edges, about 1.78 at the left and right.
        const float dx = (static_cast<float>(x) - kW * 0.5f) / (kH * 0.5f);
        const float dy = (static_cast<float>(y) - kH * 0.5f) / (kH * 0.5f);
        const float r = std::sqrt(dx * dx + dy * dy);
        // A soft rim: alpha rises from 0 at r 0.86 to 1 at 0.90, so r 0.88 gives 0.5.
        float alpha = std::clamp((r - 0.86f) / 0.04f, 0.0f, 1.0f);  // black outside the lens
        // This is half the line's width, at 144 pixels per unit: 0.006 is under one pixel and
        // leaves a line one pixel wide, 0.02 is 2.88 pixels and gives posts five wide. The duplex
        // changes from one to the other at r 0.3.
        const float line = duplex && r > 0.3f ? 0.02f : 0.006f;
        if ((std::abs(dx) < line || std::abs(dy) < line) && r < 0.86f) alpha = 1.0f;  // reticle
        if (duplex && r < 0.018f) alpha = 1.0f;                                       // centre dot
        auto* px = &t->rgba[static_cast<std::size_t>((y * kW + x) * 4)];
        // The colour is the same near-black even where alpha is 0; the picture lives in alpha
        // alone, and filtering along an edge mixes in no other colour.
        px[0] = px[1] = px[2] = 8;
        px[3] = static_cast<std::uint8_t>(alpha * 255.0f);
      }
    }
    t->version = 1;
    return t;
  }
}

engine::TexturePtr scope_texture(WeaponClass kind) {
  // Both pictures are made on the first call, whichever kind is asked for, and are shared by every
  // rig after that. Launchers get the thin one too, but their scope view stays inactive.
  static const engine::TexturePtr thin = make_scope_texture(false);
  static const engine::TexturePtr duplex = make_scope_texture(true);
  return kind == WeaponClass::bolt_action ? duplex : thin;
}

// Builds one weapon's objects under the eye and wires the components among them. The gun camera
// must already exist, because the scope plane is parented to it and the controller keeps a handle
// to it. The holder's name, such as "Weapon3", is what the caller searches for afterwards.
void weapon_rig(Object& eye, engine::Camera& gun_camera, int weapon, const RigWiring& wiring) {
  engine::Scene& s = eye.scene();
  const WeaponSpec& entry = weapon_spec(weapon);
  Object& holder = s.create_object("Weapon" + std::to_string(weapon), &eye);
  holder.set_local_position(kRigInEye);
  auto& main_source = holder.add<engine::AudioSource>();  // first: the state sounds play here
  main_source.volume = mix::kHandling;
  auto& shoot_source = holder.add<engine::AudioSource>();
  shoot_source.volume = mix::kShots;
  holder.add<engine::Animator>(rig_controller(weapon));
  Object& pivot = s.create_object("Pivot", &holder);
  // Model, muzzle and casing port all hang below this, so their positions are in unscaled model
  // units: the port's x of 0.05 ends up 0.03 from the pivot.
  pivot.set_local_scale(glm::vec3(0.6f));
  // The weapon, and the knife in the left hand, apart from the rifle, which drops away as it swings.
  const WeaponModelParts model = build_weapon_model(pivot, weapon, engine::kLayerWeapon);
  const float muzzle_z = weapon_layout(weapon).muzzle_z;
  engine::MeshRenderer* silencer = model.silencer;
  engine::MeshRenderer* cartridge = model.cartridge;
  engine::MeshRenderer* loaded_rocket = model.loaded_rocket;
  auto part = [&](Object& parent, const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m, glm::vec3 at,
                  glm::vec3 size) -> engine::MeshRenderer& {
    // The weapon layer is the reason for this helper: a part left on the default layer would be
    // missed by the gun camera.
    Object& o = s.create_object(name, &parent);
    o.set_local_position(at);
    o.set_local_scale(size);
    auto& renderer = o.add<engine::MeshRenderer>(std::move(mesh), m);
    renderer.layer = engine::kLayerWeapon;
    return renderer;
  };
  Object& knife = s.create_object("Knife", &holder);
  knife.set_local_position({-0.2f, -0.05f, 0.1f});
  knife.set_local_scale(glm::vec3(0.6f));
  // A flat blade with a diamond section, to its point; the handle with a guard.
  static const engine::MeshPtr blade_mesh = engine::meshes::tube({{0, 0, 0}, {0, 0.004f, 0.17f}, {0, -0.012f, 0.24f}},
                                                                 {0.02f, 0.018f, 0.001f}, 4,
                                                                 {.round_start = false, .round_end = false}, "knife blade");
  // The x scale of 0.3 flattens the four-sided tube into a blade: its radius of 0.02 becomes 0.006
  // across, before the knife's own 0.6 applies.
  engine::MeshRenderer& blade = part(knife, "Blade", blade_mesh, engine::make_material({0.78f, 0.8f, 0.84f, 1}),
                                     {0, 0, 0.02f}, {0.3f, 1.0f, 1.0f});
  engine::MeshRenderer& knife_handle = part(knife, "Handle", engine::meshes::box(),
                                            engine::make_material({0.12f, 0.1f, 0.08f, 1}), {0, 0, -0.03f},
                                            {0.025f, 0.05f, 0.1f});
  // A child of the handle, so place and size are fractions of the handle's box: z 0.5 is its front
  // face, and 1.4 times the width of 0.025 makes a guard 0.035 wide.
  part(knife_handle.object(), "Guard", engine::meshes::box(), engine::make_material({0.2f, 0.2f, 0.22f, 1}), {0, 0, 0.5f},
       {1.4f, 1.6f, 0.12f});
  build_rig_hands({.holder = holder, .pivot = pivot, .knife = knife, .knife_handle = knife_handle.object()}, weapon);

  Object& muzzle = s.create_object("Muzzle", &pivot);
  // muzzle_z comes from this weapon's layout, so the flash, the light and the bullet's start, all
  // on or under this object, follow the length of its barrel together.
  muzzle.set_local_position({0, 0.01f, muzzle_z});
  auto& flash = muzzle.add<engine::ParticleSystem>();
  flash.layer = engine::kLayerWeapon;
  flash.size = 0.05f;
  flash.end_size = 0.01f;
  flash.speed = 1.2f;
  flash.lifetime = 0.06f;
  auto& sparks = muzzle.add<engine::ParticleSystem>();
  sparks.layer = engine::kLayerWeapon;
  sparks.size = 0.01f;
  sparks.speed = 4.0f;
  sparks.lifetime = 0.2f;
  auto& light = muzzle.add<engine::Light>();
  light.color = {1.0f, 0.72f, 0.38f};
  light.intensity = 3.0f;
  light.range = 7.0f;
  // The bullet leaves here, turned toward what the crosshair covers (CrosshairAim).
  Object& bullet_spawn = s.create_object("BulletSpawnPoint", &muzzle);
  Object& port = s.create_object("CasingPort", &pivot);
  port.set_local_position({0.05f, 0.03f, 0.05f});
  // Parented to the eye and not to the holder, so neither the rig's animation nor the pivot's
  // scale shifts the point where a grenade starts.
  Object& hand = s.create_object("GrenadeHand", &eye);
  hand.set_local_position(kGrenadeSpawnInEye);

  // The rifles' scope: a picture over the gun camera's view that fades in while aiming; the
  // launchers aim over their sight with a plain zoom.
  auto scope_material = engine::make_material({0, 0, 0, 0}, true);
  // The texture is shared between rigs, but the material is made anew for each, because its alpha
  // changes while aiming and must not affect another rig.
  scope_material->texture = scope_texture(entry.weapon_class);
  scope_material->transparent = true;
  const bool scoped = entry.weapon_class != WeaponClass::rocket_launcher;
  Object& scope = s.create_object("ScopeView", &gun_camera.object());
  // Launchers get the object as well, only inactive. The same flag decides further down whether a
  // ScopeOverlay is added, so the plane and the overlay go together.
  scope.set_active(scoped);
  // Must stay beyond the gun camera's near plane, which build_player_rigs sets to 0.01, or the
  // picture would be clipped away. The size below is worked out for this distance, so the two 0.05
  // values change together.
  scope.set_local_position({0, 0, 0.05f});
  // The plane mesh lies flat, extending in x and z; this stands it upright before the camera. That
  // is why the scale below puts the width in x and the height in z.
  scope.set_local_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  // Sized to fill the gun camera's view at the aiming field of view (16:9).
  const float half_height = 0.05f * std::tan(glm::radians(entry.aim_fov * 0.5f));
  scope.set_local_scale({half_height * 2.0f * 16.0f / 9.0f * 1.02f, 1.0f, half_height * 2.0f * 1.02f});
  scope.add<engine::MeshRenderer>(engine::meshes::plane(), scope_material).layer = engine::kLayerWeapon;

  // Before the weapon: components update in creation order, and the aim must be set when the
  // weapon fires.
  auto& aim = holder.add<CrosshairAim>();
  aim.eye = eye.handle();
  // The same object is given to every controller as bulletSpawnPoint, so the direction set on it
  // is the one the shot starts with.
  aim.spawnPoint = bullet_spawn.handle();
  const WeaponTemplates& spawned = weapon_templates();
  // What every controller takes alike.
  auto common = [&](WeaponCommon& w) {
    w.gunCamera = engine::Handle<engine::Camera>(gun_camera);
    w.weaponName = entry.name;
    w.weaponSway = true;
    // A fresh rig starts with a full magazine.
    w.ammo = entry.magazine;
    w.enableMuzzleFlash = true;
    w.randomMuzzleflash = entry.random_muzzle_flash;
    w.enableSparks = true;
    w.muzzleParticles = engine::Handle<engine::ParticleSystem>(flash);
    w.sparkParticles = engine::Handle<engine::ParticleSystem>(sparks);
    w.muzzleFlashLight = engine::Handle<engine::Light>(light);
    w.lightDuration = 0.05f;
    w.mainAudioSource = engine::Handle<engine::AudioSource>(main_source);
    w.shootAudioSource = engine::Handle<engine::AudioSource>(shoot_source);
    // The text handles come from the wiring, not from this rig, so all the templates point at the
    // same on-screen texts.
    w.timescaleText = wiring.time_scale;
    w.currentWeaponText = wiring.weapon_name;
    w.currentAmmoText = wiring.ammo;
    w.totalAmmoText = wiring.total_ammo;
  };
  // One controller is added per rig. Each case first lets common() fill the WeaponCommon part and
  // then sets what belongs to that controller alone. A new class needs a case here; without one
  // the rig would have no controller, and the lookup in build_player_rigs would find nothing.
  switch (entry.weapon_class) {
    case WeaponClass::sniper: {
      auto& sniper = holder.add<SniperScriptKTSR>();
      common(sniper);
      sniper.aimFOV = entry.aim_fov;
      sniper.silencer = entry.silencer;
      // A sniper model can come without a silencer or a cartridge; the handle then keeps its empty
      // default.
      if (silencer != nullptr)
        sniper.WeaponAttachmentRenderers.silencerRenderer = engine::Handle<engine::MeshRenderer>(*silencer);
      sniper.fireRate = entry.fire_rate;
      sniper.bulletForce = entry.bullet_force;
      sniper.autoReload = false;
      sniper.showBulletInMagDelay = entry.bullet_in_mag_delay;
      if (cartridge != nullptr) sniper.bulletInMagRenderer = engine::Handle<engine::MeshRenderer>(*cartridge);
      sniper.grenadeSpawnDelay = kGrenadeLeavesHandSeconds;
      sniper.scopeRenderMaterial = scope_material;
      // The two ends of the scope's fade. White leaves the texture's own colour as it is, so alpha
      // is the only thing that differs between them.
      sniper.fadeColor = {1, 1, 1, 0};
      sniper.defaultColor = {1, 1, 1, 1};
      sniper.Templates = {
          .bulletTemplate = spawned.bullet,
          .casingTemplate = spawned.casing,
          .grenadeTemplate = spawned.grenade,
      };
      sniper.Spawnpoints = {
          .casingSpawnPoint = port.handle(),
          .bulletSpawnPoint = bullet_spawn.handle(),
          .grenadeSpawnPoint = hand.handle(),
      };
      sniper.SoundClips = {
          .shootSound = engine::synth::shot(),
          .silencerShootSound = engine::synth::silenced_shot(),
          .takeOutSound = engine::synth::click(),
          .holsterSound = engine::synth::click(),
          .reloadSoundOutOfAmmo = engine::synth::reload(),
          .reloadSoundAmmoLeft = engine::synth::reload(),
          .aimSound = engine::synth::click(),
      };
      break;
    }
    case WeaponClass::bolt_action: {
      auto& bolt = holder.add<BoltActionSniperScriptKTSR>();
      common(bolt);
      bolt.aimFOV = entry.aim_fov;
      bolt.silencer = entry.silencer;
      bolt.WeaponAttachmentRenderers.silencerRenderer = engine::Handle<engine::MeshRenderer>(*silencer);
      bolt.fireRate = entry.fire_rate;
      bolt.bulletForce = entry.bullet_force;
      bolt.autoReload = false;
      bolt.scopeRenderMaterial = scope_material;
      // Same pair as the sniper's, applied to this rig's own scope material.
      bolt.fadeColor = {1, 1, 1, 0};
      bolt.defaultColor = {1, 1, 1, 1};
      bolt.Templates = {
          .bulletTemplate = spawned.bullet,
          .casingTemplate = spawned.casing,
          .grenadeTemplate = spawned.grenade,
      };
      // The casing leaves as the bolt is worked, a moment after the shot.
      bolt.Spawnpoints = {
          .casingDelayTimer = 0.3f,
          .casingSpawnPoint = port.handle(),
          .bulletSpawnPoint = bullet_spawn.handle(),
          .grenadeSpawnPoint = hand.handle(),
      };
      bolt.SoundClips = {
          .shootSound = engine::synth::shot(),
          .silencerShootSound = engine::synth::silenced_shot(),
          .takeOutSound = engine::synth::click(),
          .holsterSound = engine::synth::click(),
          .aimSound = engine::synth::click(),
      };
      break;
    }
    case WeaponClass::rocket_launcher: {
      auto& launcher = holder.add<RocketLauncherScriptKTSR>();
      common(launcher);
      launcher.aimFov = entry.aim_fov;
      launcher.projectileRenderer = engine::Handle<engine::MeshRenderer>(*loaded_rocket);
      launcher.swayAmount = 0.02f;
      launcher.maxSwayAmount = 0.06f;
      launcher.swaySmoothValue = 4.0f;
      launcher.autoReloadDelay = 0.3f;
      // The leading 0.3 repeats autoReloadDelay, so both have to change together. With a 2 s
      // reload the rocket appears after 0.3 + 1.0 = 1.3 s.
      launcher.showProjectileDelay = 0.3f + entry.reload_seconds * 0.5f;  // the new rocket goes in mid-reload
      launcher.grenadeSpawnDelay = kGrenadeLeavesHandSeconds;
      // The projectile is chosen by weapon number, while the grenade is the common one that the
      // rifles throw too.
      launcher.Templates = {.projectileTemplate = rocket_template(weapon), .grenadeTemplate = spawned.grenade};
      launcher.Spawnpoints = {.bulletSpawnPoint = bullet_spawn.handle(), .grenadeSpawnPoint = hand.handle()};
      launcher.SoundClips = {
          .shootSound = engine::synth::rocket_launch(),  // the launch; the blast is the rocket's
          .takeOutSound = engine::synth::click(),
          .holsterSound = engine::synth::click(),
          .reloadSound = engine::synth::reload(),
          .aimSound = engine::synth::click(),
      };
      break;
    }
  }
  holder.add<ScopedLook>();
  // The overlay must get the very material the controller was given above, as well as the model
  // and the crosshair it works with; a second material would not follow the fade.
  if (scoped) {
    auto& overlay = holder.add<ScopeOverlay>();
    overlay.scopeMaterial = scope_material;
    overlay.weaponModel = pivot.handle();
    overlay.crosshair = wiring.crosshair;
  }
  auto& knife_show = holder.add<KnifeBlade>();
  // The animator was added to this holder near the start of the function, so the lookup has
  // something to find; keep that order.
  knife_show.rig = engine::Handle<engine::Animator>(*holder.get<engine::Animator>());
  knife_show.blade = engine::Handle<engine::MeshRenderer>(blade);
}

}  // namespace

// The list is in weapon order, so rigs[i] carries weapon i. Wiring and weapon number are captured
// by value, because a callback can run when this call has returned and its arguments are gone.
std::vector<engine::Template> build_player_rigs(const RigWiring& wiring) {
  std::vector<engine::Template> rigs;
  for (int weapon = 0; weapon < keys::kWeaponCount; ++weapon) {
    rigs.push_back(engine::Template{"Player", [wiring, weapon](Object& root) {
                                      engine::Scene& s = root.scene();
                                      root.set_tag("Player");
                                      // Without friction the capsule slides along a wall it is
                                      // pushed against and does not hang on it.
                                      root.add<engine::Collider>(engine::CapsuleShape{0.4f, 1.8f}).friction = 0.0f;
                                      auto& body = root.add<engine::RigidBody>();
                                      body.mass = 7.0f;  // a jump of 35 N s lifts by 5 m/s
                                      // Contacts may push the body but not topple it; turning is
                                      // left to the look component at the end.
                                      body.freeze_rotation = true;
                                      auto& footsteps = root.add<engine::AudioSource>();
                                      footsteps.volume = mix::kFootsteps;
                                      // A source of its own, so a result sound can play over the
                                      // footsteps and at a different volume.
                                      auto& results = root.add<engine::AudioSource>();
                                      results.volume = mix::kResults;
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
                                      // A child of the main camera, so it shares that camera's
                                      // position and direction without any copying.
                                      Object& gun_eye = s.create_object("Gun Camera", &eye);
                                      auto& gun_camera = gun_eye.add<engine::Camera>();
                                      gun_camera.depth = 1;
                                      // Keeps the world's picture and clears only its depth, so
                                      // the weapon is drawn over walls that are nearer to the eye
                                      // than the barrel is long.
                                      gun_camera.clear_depth_only = true;
                                      gun_camera.layer_mask = engine::kLayerWeapon;
                                      gun_camera.field_of_view = 40.0f;
                                      gun_camera.near_plane = 0.01f;
                                      // Has to run before the search by name below, which looks
                                      // for the holder this call creates.
                                      weapon_rig(eye, gun_camera, weapon, wiring);
                                      auto& framing = gun_eye.add<ViewModelFraming>();
                                      framing.rig_in_eye = kRigInEye;
                                      // The name must match the one weapon_rig builds. If either
                                      // changes alone, the search finds nothing and framing.weapon
                                      // stays empty without an error.
                                      if (Object* holder = eye.find_child("Weapon" + std::to_string(weapon))) {
                                        // Asked for by the base class, so one lookup serves all
                                        // three kinds of controller.
                                        if (WeaponCommon* w = holder->get<WeaponCommon>()) {
                                          framing.weapon = engine::Handle<WeaponCommon>(*w);
                                        }
                                      }
                                      auto& zoom = eye.add<FollowGunZoom>();
                                      zoom.gun = engine::Handle<engine::Camera>(gun_camera);

                                      auto& look = root.add<touch::FirstPersonLook>();
                                      // Yaw turns the whole body and pitch only the eye, so
                                      // looking up does not tilt the capsule. Both cameras and the
                                      // weapon follow, since they hang below the eye.
                                      look.yaw = root.handle();
                                      look.pitch = eye.handle();
                                    }});
  }
  return rigs;
}

}  // namespace game
