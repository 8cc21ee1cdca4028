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
#include "game/content/sound_mix.hpp"
#include "game/BulletScript.hpp"
#include "game/PlaySoundScript.hpp"
#include "game/Rocket.hpp"
#include "game/effects.hpp"
#include "game/saved_progress.hpp"
#include "rig_hands.hpp"
#include "game/models/weapon_model.hpp"

namespace game {
namespace {

using engine::Object;

// The settings in which one kind of hit differs from another; impact() adds the rest. The looks
// below are written with designated initialisers, which C++ accepts only in the order of these
// fields, so moving a field means reordering them too.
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
            root.add<engine::AudioSource>().volume = mix::kImpacts;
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

engine::Template explosion_template() {
  return {"Explosion", [](Object& root) {
            auto& fire = root.add<engine::ParticleSystem>();
            fire.color = {1.0f, 0.75f, 0.3f, 1};
            fire.end_color = {0.9f, 0.25f, 0.05f, 0};
            fire.size = 0.6f;
            fire.end_size = 1.6f;
            fire.speed = 6.0f;
            fire.spread = 3.0f;  // all round
            fire.lifetime = 0.6f;
            Object& smoke_holder = root.scene().create_object("Smoke", &root);
            smoke_holder.set_local_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // upwards
            auto& smoke = smoke_holder.add<engine::ParticleSystem>();
            smoke.additive = false;
            smoke.color = {0.25f, 0.23f, 0.22f, 0.8f};
            smoke.end_color = {0.4f, 0.4f, 0.4f, 0};
            smoke.size = 0.8f;
            smoke.end_size = 2.4f;
            smoke.speed = 2.0f;
            smoke.spread = 1.0f;
            smoke.lifetime = 1.4f;
            auto& light = root.add<engine::Light>();
            light.color = {1.0f, 0.6f, 0.25f};
            light.range = 16.0f;
            auto& bang = root.add<engine::AudioSource>();
            bang.clip = engine::synth::explosion();
            bang.volume = mix::kBlast;
            auto& blast = root.add<Explosion>();
            // The white-hot heart of the blast, a moment long.
            Object& core_holder = root.scene().create_object("Core", &root);
            auto& core = core_holder.add<engine::ParticleSystem>();
            core.color = {1.0f, 0.97f, 0.85f, 1};
            core.end_color = {1.0f, 0.8f, 0.4f, 0};
            core.size = 2.2f;
            core.end_size = 0.6f;
            core.speed = 0.6f;
            core.spread = 3.0f;
            core.lifetime = 0.2f;
            // Earth and bits thrown up and out, falling back.
            Object& debris_holder = root.scene().create_object("Debris", &root);
            debris_holder.set_local_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
            auto& debris = debris_holder.add<engine::ParticleSystem>();
            debris.additive = false;
            debris.color = {0.22f, 0.17f, 0.12f, 1};
            debris.end_color = {0.18f, 0.15f, 0.12f, 1};
            debris.size = 0.16f;
            debris.end_size = 0.1f;
            debris.speed = 9.0f;
            debris.speed_jitter = 0.6f;
            debris.spread = 1.1f;
            debris.gravity = 14.0f;
            debris.lifetime = 1.3f;
            // The column of smoke that goes on rising after the fire is out.
            Object& column_holder = root.scene().create_object("Column", &root);
            column_holder.set_local_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
            auto& column = column_holder.add<engine::ParticleSystem>();
            column.additive = false;
            column.color = {0.16f, 0.15f, 0.14f, 0.7f};
            column.end_color = {0.45f, 0.44f, 0.43f, 0};
            column.size = 1.0f;
            column.end_size = 3.4f;
            column.speed = 1.6f;
            column.spread = 0.22f;
            column.lifetime = 3.2f;
            column.gravity = -0.2f;
            blast.core = engine::Handle<engine::ParticleSystem>(core);
            blast.debris = engine::Handle<engine::ParticleSystem>(debris);
            blast.column = engine::Handle<engine::ParticleSystem>(column);
          }};
}

// A rocket: a warhead on a tube with fins, a smoke trail, swept so that it meets thin walls.
engine::Template make_rocket(float speed, float blast_radius) {
  return {"Rocket", [=](Object& root) {
            // The collider sits on the unscaled root and the visible parts on children, so that
            // their scales and turns do not distort the sphere.
            root.add<engine::Collider>(engine::SphereShape{0.09f});
            auto& body = root.add<engine::RigidBody>();
            body.mass = 0.5f;
            body.use_gravity = false;
            body.continuous = true;
            const glm::quat along_z = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
            Object& tube = root.scene().create_object("Body", &root);
            tube.set_local_rotation(along_z);
            // The length is the middle number until the turn lays it along z. The tube then
            // reaches from -0.18 to 0.18, which puts the warhead at 0.2 on its front end and the
            // flame and the trail, at -0.22 and -0.25, behind it.
            tube.set_local_scale({0.09f, 0.36f, 0.09f});
            tube.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.35f, 0.4f, 0.3f, 1}));
            Object& head = root.scene().create_object("Warhead", &root);
            head.set_local_position({0, 0, 0.2f});
            head.set_local_scale({0.09f, 0.09f, 0.14f});
            head.add<engine::MeshRenderer>(engine::meshes::sphere(), engine::make_material({0.75f, 0.2f, 0.12f, 1}));
            Object& flame = root.scene().create_object("Flame", &root);
            flame.set_local_position({0, 0, -0.22f});
            flame.set_local_scale({0.06f, 0.06f, 0.1f});
            flame.add<engine::MeshRenderer>(engine::meshes::sphere(), engine::make_material({1.0f, 0.7f, 0.2f, 1}, true));
            Object& exhaust = root.scene().create_object("Trail", &root);
            exhaust.set_local_position({0, 0, -0.25f});
            exhaust.set_local_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // backwards
            auto& trail = exhaust.add<engine::ParticleSystem>();
            trail.additive = false;
            trail.color = {0.75f, 0.72f, 0.68f, 0.7f};
            trail.end_color = {0.5f, 0.5f, 0.5f, 0};
            trail.size = 0.12f;
            trail.end_size = 0.6f;
            trail.speed = 0.6f;
            trail.spread = 0.4f;
            trail.lifetime = 1.0f;
            auto& rocket = root.add<Rocket>();
            // Speed and radius were copied into the builder, so each weapon's template keeps its
            // own pair.
            rocket.speed = speed;
            rocket.blast.radius = blast_radius;
            rocket.explosionTemplate = explosion_template();
            // The trail lives on a child object, so the rocket gets a handle to it.
            rocket.trail = engine::Handle<engine::ParticleSystem>(trail);
          }};
}

}  // namespace

const WeaponTemplates& weapon_templates() {
  static const WeaponTemplates t = [] {
    WeaponTemplates w;
    w.bullet = projectile("Bullet", 0.03f, {0.015f, 0.015f, 0.5f}, {1.0f, 0.9f, 0.55f, 1});
    w.rocket = make_rocket(28.0f, 4.0f);
    w.explosion = explosion_template();
    w.casing = {
        "Casing", [](Object& root) {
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
                   root.add<Grenade>().blastVolume = mix::kBlast;
                 }};
    return w;
  }();
  return t;
}

// Returns the rocket of one weapon by value. The array has a slot for each weapon, but only
// launchers fill theirs; the others stay empty and lead to the general rocket.
engine::Template rocket_template(int weapon) {
  static const auto rockets = [] {
    std::array<engine::Template, keys::kWeaponCount> all;
    for (std::size_t w = 0; w < all.size(); ++w) {
      const WeaponSpec& entry = weapon_specs()[w];
      // Weapon 8, the first launcher, gets a speed of 40 and a radius of 4 from its row.
      if (entry.weapon_class == WeaponClass::rocket_launcher) all[w] = make_rocket(entry.bullet_force, entry.blast_radius);
    }
    return all;
  }();
  const engine::Template& t = rockets[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
  // An empty template tests false, as for weapon 0, a sniper rifle.
  return t ? t : weapon_templates().rocket;
}

namespace {

// The tracks of the hands and of the parts they work, from where those rest on the weapon
// (weapon_layout): every key puts a hand where the part it holds is at that moment.
class HandTracks {
 public:
  explicit HandTracks(const WeaponLayout& l) : l_(l) {}

  // The magazine drops out under the rifle, stays down while another is taken, goes back in.
  engine::PartTrack magazine() const {
    return {.part = "Magazine",
            .keys = {{0.0f, {}, {}}, {kGrab, {}, {}}, {kOut, kDrop, {}}, {kSwap, kDrop, {}}, {kIn, {}, {}}, {1.0f, {}, {}}}};
  }
  engine::PartTrack magazine_hand() const {
    const glm::vec3 on_magazine = l_.magazine + glm::vec3(0.0f, -0.06f, 0.0f) - l_.support;
    return {.part = "SupportHand",
            .keys = {{0.0f, {}, {}},
                     {kGrab, on_magazine, {}},
                     {kOut, on_magazine + kDrop, {}},
                     {kSwap, on_magazine + kDrop, {}},
                     {kIn, on_magazine, {}},
                     {0.9f, {}, {}},
                     {1.0f, {}, {}}}};
  }
  // After an empty magazine: a quick pull of the bolt to chamber the first cartridge.
  engine::PartTrack chamber_bolt() const {
    return {
        .part = "Bolt",
        .keys = {
            {0.0f, {}, {}}, {0.8f, {}, {}}, {0.85f, {}, kLift}, {0.9f, kPull, kLift}, {0.94f, {}, kLift}, {0.97f, {}, {}}}};
  }
  engine::PartTrack chamber_hand() const {
    return {.part = "TriggerHand",
            .keys = {{0.0f, {}, {}},
                     {0.74f, {}, {}},
                     {0.8f, knob(false), kOnKnob},
                     {0.85f, knob(true), kOnKnob},
                     {0.9f, knob(true) + kPull, kOnKnob},
                     {0.94f, knob(true), kOnKnob},
                     {0.97f, knob(false), kOnKnob},
                     {1.0f, {}, {}}}};
  }
  // The bolt-action's reload, in its three states.
  engine::PartTrack bolt_opens() const {
    return {.part = "Bolt", .keys = {{0.0f, {}, {}}, {0.45f, {}, {}}, {0.7f, {}, kLift}, {1.0f, kPull, kLift}}};
  }
  engine::PartTrack bolt_opening_hand() const {
    return {.part = "TriggerHand",
            .keys = {{0.0f, {}, {}},
                     {0.45f, knob(false), kOnKnob},
                     {0.7f, knob(true), kOnKnob},
                     {1.0f, knob(true) + kPull, kOnKnob}}};
  }
  engine::PartTrack bolt_held_open() const { return {.part = "Bolt", .keys = {{0.0f, kPull, kLift}, {1.0f, kPull, kLift}}}; }
  engine::PartTrack shell_feeding_hand() const {
    // The shell in the hand goes down into the open action ahead of the drawn bolt.
    const glm::vec3 at_port = glm::vec3(0.03f, 0.05f, 0.0f) - kShellInHand - l_.grip;
    const glm::vec3 open = knob(true) + kPull;
    return {.part = "TriggerHand",
            .keys = {{0.0f, open, kOnKnob},
                     {0.22f, at_port + glm::vec3(0.12f, -0.25f, -0.1f), kOnKnob + glm::vec3(-20, 0, 0)},
                     {0.45f, at_port + glm::vec3(0.0f, 0.04f, 0.0f), kOnKnob},
                     {0.62f, at_port, kOnKnob},
                     {0.82f, open, kOnKnob},
                     {1.0f, open, kOnKnob}}};
  }
  engine::PartTrack bolt_closes() const {
    return {.part = "Bolt", .keys = {{0.0f, kPull, kLift}, {0.35f, {}, kLift}, {0.6f, {}, {}}, {1.0f, {}, {}}}};
  }
  engine::PartTrack bolt_closing_hand() const {
    return {.part = "TriggerHand",
            .keys = {{0.0f, knob(true) + kPull, kOnKnob},
                     {0.35f, knob(true), kOnKnob},
                     {0.6f, knob(false), kOnKnob},
                     {1.0f, {}, {}}}};
  }
  // The launcher: from the front grip down out of view, up with a rocket ahead of the mouth,
  // the rocket pushed in (the loaded one shows there half way), back to the grip.
  engine::PartTrack rocket_loading_hand() const {
    const glm::vec3 pushed_in = l_.mouth - kCarriedRocketInHand - l_.support;
    return {.part = "SupportHand",
            .keys = {{0.0f, {}, {}},
                     {kRocketCarriedFrom, {-0.1f, -0.4f, -0.1f}, {}},
                     {0.34f, pushed_in + glm::vec3(0.0f, -0.03f, 0.22f), {}},
                     {0.5f, pushed_in, {}},
                     {0.6f, pushed_in + glm::vec3(0.0f, -0.01f, -0.02f), {}},
                     {0.85f, {}, {}},
                     {1.0f, {}, {}}}};
  }
  // The left hand comes up with the grenade, draws back and throws it from where the
  // controller spawns it, then goes down again.
  static engine::PartTrack throw_grenade() {
    // The grenade spawn point (on the eye) in the rig's root.
    const glm::vec3 release = kGrenadeSpawnInEye - kRigInEye;
    return {.part = "ThrowHand",
            .keys = {{0.0f, {}, {}},
                     {0.2f, glm::vec3(-0.3f, -0.04f, 0.3f) - kThrowHandRest, {-35, 10, 0}},
                     {kGrenadeRelease, release - kThrowHandRest, {15, 0, 0}},
                     {0.6f, glm::vec3(0.0f, -0.3f, 0.32f) - kThrowHandRest, {45, 0, 0}},
                     {1.0f, {}, {}}}};
  }

 private:
  static constexpr float kGrab = 0.2f;  // the sniper's magazine change, in its state
  static constexpr float kOut = 0.38f;
  static constexpr float kSwap = 0.6f;
  static constexpr float kIn = 0.76f;
  static constexpr glm::vec3 kDrop{0.0f, -0.11f, -0.02f};
  static constexpr glm::vec3 kLift{0.0f, 0.0f, 60.0f};   // the bolt handle turned up [Units: degrees]
  static constexpr glm::vec3 kPull{0.0f, 0.0f, -0.09f};  // the bolt drawn back
  // The trigger hand turns to take the knob from the right, its forearm away from the eye.
  static constexpr glm::vec3 kOnKnob{0.0f, 0.0f, -60.0f};

  // The trigger hand's offset that puts it on the bolt's knob, closed or lifted.
  glm::vec3 knob(bool lifted) const {
    const glm::quat turn = glm::quat(glm::radians(lifted ? kLift : glm::vec3(0.0f)));
    return l_.bolt + turn * l_.bolt_knob - l_.grip;
  }

  WeaponLayout l_;
};

engine::AnimState& state_named(engine::AnimatorController& c, std::string_view name) {
  auto it = std::find_if(c.states.begin(), c.states.end(), [name](const engine::AnimState& s) { return s.name == name; });
  assert(it != c.states.end() && "the rig controller has no state of this name");
  return *it;
}

// The rig's states and transitions. The idle pose is reached through "Settle", which the
// rifle holds for a while after every move, shot, reload or swing: the inspect requests that
// walking schedules (each lands two seconds after its walking frame) find the rifle walking,
// running, aiming or settling, and "Settle" drops them when it ends. So a walking player can
// always aim and fire, also just after he stops; "Inspect" plays only when it is asked for
// while the rifle rests in "Idle", and walking or running breaks it off.
std::shared_ptr<const engine::AnimatorController> build_rig_controller(int weapon) {
  using engine::ConditionMode;
  using engine::PartTrack;
  const WeaponSpec& entry = weapon_spec(weapon);
  const HandTracks hands(weapon_layout(weapon));
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = std::string("rig ") + entry.name;
  c->parameters = {{.name = "Aim"},
                   {.name = "Holster"},
                   {.name = "Walk"},
                   {.name = "Run"},
                   {.name = "Inspect", .kind = engine::ParameterKind::trigger}};
  auto hold = [](glm::vec3 offset, glm::vec3 angles) {
    return PartTrack{.part = "Pivot", .keys = {{0.0f, offset, angles}, {1.0f, offset, angles}}};
  };
  // Aiming brings the rifle to the middle, its scope just under the line of sight.
  // The launcher's optic comes to the middle, just under the line of sight, the tube below it.
  const glm::vec3 aim_offset = entry.weapon_class == WeaponClass::rocket_launcher ? glm::vec3(-0.113f, -0.024f, -0.05f)
                                                                                  : glm::vec3(-0.16f, 0.02f, -0.05f);
  const PartTrack idle_bob{.part = "Pivot", .keys = {{0.0f, {}, {}}, {0.5f, {0, -0.004f, 0}, {0.6f, 0, 0}}, {1.0f, {}, {}}}};
  const PartTrack knife_swing{
      .part = "Knife",
      .keys = {{0.0f, {0, 0, 0}, {0, 0, 0}}, {0.35f, {-0.1f, 0.05f, 0.25f}, {-10, -60, -30}}, {1.0f, {0, 0, 0}, {0, 0, 0}}}};
  // Settles long enough for every inspect request of a walk to have come in.
  constexpr float kSettleSeconds = 2.5f;
  c->states = {
      {.name = "Idle", .length_seconds = 3.0f, .loop = true, .pose = {idle_bob}},
      {.name = "Settle", .length_seconds = kSettleSeconds, .pose = {idle_bob}},
      {.name = "Walk",
       .length_seconds = 0.8f,
       .loop = true,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {}, {}},
                                   {0.25f, {0.008f, -0.012f, 0}, {0, 0, 2}},
                                   {0.5f, {}, {}},
                                   {0.75f, {-0.008f, -0.012f, 0}, {0, 0, -2}},
                                   {1.0f, {}, {}}}}}},
      {.name = "Run",
       .length_seconds = 0.5f,
       .loop = true,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}},
                                   {0.5f, {0.05f, -0.09f, -0.05f}, {14, 30, 10}},
                                   {1.0f, {0.05f, -0.07f, -0.05f}, {12, 28, 6}}}}}},
      {.name = "Aim", .length_seconds = 1.0f, .loop = true, .pose = {hold(aim_offset, {0, 0, 0})}},
      {.name = "Holster", .length_seconds = 1.0f, .loop = true, .pose = {hold({0.02f, -0.35f, -0.1f}, {45, 10, 0})}},
      {.name = "Fire",
       .length_seconds = 0.25f,
       .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {0, 0.01f, -0.07f}, {-9, 0, 0}}, {1.0f, {}, {}}}}}},
      {.name = "Aim Fire",
       .length_seconds = 0.25f,
       .pose = {PartTrack{
           .part = "Pivot",
           .keys = {{0.0f, aim_offset + glm::vec3(0, 0.005f, -0.05f), {-5, 0, 0}}, {1.0f, aim_offset, {0, 0, 0}}}}}},
      {.name = "Inspect",
       .length_seconds = 2.0f,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {}, {}},
                                   {0.3f, {-0.05f, 0.02f, 0}, {-5, -40, -25}},
                                   {0.7f, {-0.05f, 0.02f, 0}, {-5, -40, -25}},
                                   {1.0f, {}, {}}}}}},
      {.name = "Knife Attack 1",
       .length_seconds = 0.6f,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {}, {}}, {0.3f, {0.05f, -0.2f, -0.05f}, {30, 0, 0}}, {1.0f, {}, {}}}},
                knife_swing}},
      {.name = "GrenadeThrow",
       .length_seconds = kGrenadeThrowSeconds,
       .pose = {PartTrack{.part = "Pivot",
                          .keys = {{0.0f, {}, {}},
                                   {0.3f, {0, -0.3f, -0.05f}, {40, 0, 0}},
                                   {0.7f, {0, -0.3f, 0}, {40, 0, 0}},
                                   {1.0f, {}, {}}}},
                hands.throw_grenade()}},
  };
  // The reload states of the rig's controller: an empty reload and one with cartridges left,
  // a bolt reload of three states chained by exit time, or a launcher's reload.
  // The rifle turns its underside to the eye for the magazine change.
  const PartTrack tilt_down{.part = "Pivot",
                            .keys = {{0.0f, {}, {}},
                                     {0.25f, {-0.07f, 0.06f, 0.02f}, {-15, -8, -33}},
                                     {0.7f, {-0.07f, 0.055f, 0.02f}, {-13, -8, -35}},
                                     {1.0f, {}, {}}}};
  std::vector<const char*> reloads;
  switch (entry.weapon_class) {
    case WeaponClass::sniper:
      // The other hand takes the magazine out and puts one in; from empty the bolt is worked at the end.
      c->states.push_back({.name = "Reload Out Of Ammo",
                           .length_seconds = entry.empty_reload_seconds,
                           .pose = {PartTrack{.part = "Pivot",
                                              .keys = {{0.0f, {}, {}},
                                                       {0.2f, {-0.07f, 0.06f, 0.02f}, {-15, -8, -35}},
                                                       {0.7f, {-0.07f, 0.055f, 0.02f}, {-13, -8, -38}},
                                                       {1.0f, {}, {}}}},
                                    hands.magazine(), hands.magazine_hand(), hands.chamber_bolt(), hands.chamber_hand()}});
      c->states.push_back({.name = "Reload Ammo Left",
                           .length_seconds = entry.reload_seconds,
                           .pose = {tilt_down, hands.magazine(), hands.magazine_hand()}});
      reloads = {"Reload Out Of Ammo", "Reload Ammo Left"};
      break;
    case WeaponClass::bolt_action: {
      const float open = entry.reload_seconds * 0.25f;
      // The rifle comes in and rolls its bolt side up for the hand to work it.
      const glm::vec3 canted{-0.02f, -0.05f, 0.22f};
      const glm::vec3 cant{-5, -8, 25};
      // The trigger hand lifts the bolt and draws it back, feeds a shell, and closes it.
      c->states.push_back({.name = "Reload Open",
                           .length_seconds = open,
                           .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, {}, {}}, {1.0f, canted, cant}}},
                                    hands.bolt_opens(), hands.bolt_opening_hand()}});
      c->states.push_back({.name = "Inser Shell",
                           .length_seconds = entry.reload_seconds - 2.0f * open,
                           .pose = {PartTrack{.part = "Pivot",
                                              .keys = {{0.0f, canted, cant},
                                                       {0.5f, canted + glm::vec3(0, -0.01f, 0), cant},
                                                       {1.0f, canted, cant}}},
                                    hands.bolt_held_open(), hands.shell_feeding_hand()}});
      c->states.push_back({.name = "Reload Close",
                           .length_seconds = open,
                           .pose = {PartTrack{.part = "Pivot", .keys = {{0.0f, canted, cant}, {1.0f, {}, {}}}},
                                    hands.bolt_closes(), hands.bolt_closing_hand()}});
      c->transitions.push_back({.from = "Reload Open", .to = "Inser Shell", .exit_time = 1.0f});
      c->transitions.push_back({.from = "Inser Shell", .to = "Reload Close", .exit_time = 1.0f});
      reloads = {"Reload Close"};
      break;
    }
    case WeaponClass::rocket_launcher:
      // The other hand brings a rocket up from below and pushes it into the tube.
      c->states.push_back({.name = "Reload",
                           .length_seconds = entry.reload_seconds,
                           .pose = {PartTrack{.part = "Pivot",
                                              .keys = {{0.0f, {}, {}},
                                                       {0.3f, {-0.04f, -0.04f, 0}, {10, 0, -12}},
                                                       {0.75f, {-0.04f, -0.04f, 0}, {10, 0, -12}},
                                                       {1.0f, {}, {}}}},
                                    hands.rocket_loading_hand()}});
      reloads = {"Reload"};
      break;
  }
  // Sounds that belong to the animation itself.
  auto sound_on_entry = [&](std::string_view state, engine::ClipPtr clip) {
    state_named(*c, state).behaviours.push_back([clip] { return std::make_unique<PlaySoundScript>(clip); });
  };
  sound_on_entry("Knife Attack 1", engine::synth::strike());
  sound_on_entry("GrenadeThrow", engine::synth::click());
  if (entry.weapon_class == WeaponClass::bolt_action) {
    sound_on_entry("Reload Open", engine::synth::click());
    sound_on_entry("Inser Shell", engine::synth::reload());
    sound_on_entry("Reload Close", engine::synth::click());
  }

  // The moving and holding states follow the bools, in this order of precedence.
  struct Base {
    const char* name;
    std::vector<engine::Condition> when;
  };
  const std::vector<Base> bases = {
      {"Holster", {{"Holster", ConditionMode::is_true}}},
      {"Aim", {{"Aim", ConditionMode::is_true}, {"Holster", ConditionMode::is_false}}},
      {"Run", {{"Run", ConditionMode::is_true}, {"Aim", ConditionMode::is_false}, {"Holster", ConditionMode::is_false}}},
      {"Walk",
       {{"Walk", ConditionMode::is_true},
        {"Run", ConditionMode::is_false},
        {"Aim", ConditionMode::is_false},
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
  c->transitions.push_back({.from = "Settle",
                            .to = "Idle",
                            .conditions = {{"Inspect", ConditionMode::trigger}},
                            .exit_time = 1.0f,
                            .blend_seconds = 0.1f});
  c->transitions.push_back({.from = "Settle", .to = "Idle", .exit_time = 1.0f, .blend_seconds = 0.1f});
  std::vector<engine::Condition> inspect_at_rest = at_rest;
  inspect_at_rest.push_back({"Inspect", ConditionMode::trigger});
  c->transitions.push_back({.from = "Idle", .to = "Inspect", .conditions = inspect_at_rest, .blend_seconds = 0.1f});
  // Walking, running or holstering breaks an inspect off.
  for (const Base& to : bases) {
    c->transitions.push_back({.from = "Inspect", .to = to.name, .conditions = to.when, .blend_seconds = 0.15f});
  }
  // The one-shot states end in "Settle".
  std::vector<const char*> one_shots = {"Fire", "Aim Fire", "Inspect", "Knife Attack 1", "GrenadeThrow"};
  one_shots.insert(one_shots.end(), reloads.begin(), reloads.end());
  for (const char* shot : one_shots) {
    c->transitions.push_back({.from = shot, .to = "Settle", .exit_time = 1.0f, .blend_seconds = 0.1f});
  }
  assert(c->problems().empty() && "the rig controller names unknown states or parameters");
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> rig_controller(int weapon) {
  static const auto controllers = [] {
    std::array<std::shared_ptr<const engine::AnimatorController>, keys::kWeaponCount> all;
    for (std::size_t w = 0; w < all.size(); ++w) all[w] = build_rig_controller(static_cast<int>(w));
    return all;
  }();
  return controllers[static_cast<std::size_t>(std::clamp(weapon, 0, keys::kWeaponCount - 1))];
}

}  // namespace game
