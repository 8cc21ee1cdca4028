#include "game/content/creatures.hpp"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/content/sound_mix.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/BlastShove.hpp"
#include "game/Ball.hpp"
#include "game/EnemyPower.hpp"
#include "game/HideBarWhenDead.hpp"
#include "game/HitFlinch.hpp"
#include "game/ScreenFacingBar.hpp"
#include "game/models/creature_model.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "packages/minimap.hpp"

namespace game {
namespace {

using engine::ConditionMode;
using engine::Object;
using engine::PartTrack;

// The last key repeats the first, so a looping state starts its next cycle without a jump. Key
// times run from 0 to 1 whatever the state's length in seconds.
PartTrack swing(const char* part, glm::vec3 from, glm::vec3 to) {
  return PartTrack{part, {{0.0f, {}, from}, {0.5f, {}, to}, {1.0f, {}, from}}};
}

// A turn about the part's X axis through a cycle: (time, degrees) keys from 0 to 1, the
// first and the last alike.
PartTrack turn_x(const char* part, std::initializer_list<std::pair<float, float>> keys) {
  PartTrack t{part, {}};
  for (const auto& [time, degrees] : keys) t.keys.push_back({time, {}, {degrees, 0, 0}});
  return t;
}

// The same track half a cycle later: the other leg, the other arm. It needs a key at 0.5.
PartTrack half_a_cycle_later(PartTrack track, const char* part) {
  std::vector<engine::PoseKey> keys;
  for (const engine::PoseKey& k : track.keys) {
    if (k.time < 1.0f) keys.push_back({k.time < 0.5f ? k.time + 0.5f : k.time - 0.5f, k.offset, k.rotation_degrees});
  }
  std::sort(keys.begin(), keys.end(), [](const engine::PoseKey& a, const engine::PoseKey& b) { return a.time < b.time; });
  keys.push_back({1.0f, keys.front().offset, keys.front().rotation_degrees});
  return PartTrack{part, std::move(keys)};
}

// The body through one stride: it rises at each passing step (a quarter and three quarters
// into the cycle) and dips as each foot lands, leaning by `lean` and twisting by +-`twist`
// against the hips, so that the gait reads from across the map.
PartTrack stride_body(float rise, float lean, float twist, float sway) {
  return PartTrack{"Body",
                   {{0.0f, {0, -rise * 0.3f, 0}, {lean, twist, sway}},
                    {0.25f, {0, rise, 0}, {lean, 0, 0}},
                    {0.5f, {0, -rise * 0.3f, 0}, {lean, -twist, -sway}},
                    {0.75f, {0, rise, 0}, {lean, 0, 0}},
                    {1.0f, {0, -rise * 0.3f, 0}, {lean, twist, sway}}}};
}

// Where the head and the shoulders sit from the body's joint (at the walker's size): they hang
// from the creature's root, not from the body, so a pose that bends the body far (a hit, the
// fall, a flinch) carries them with it. The walk and the run lean too little to need it.
constexpr glm::vec3 kHeadFromBody{0, 0.53f, 0.02f};
constexpr glm::vec3 kArmLFromBody{-0.36f, 0.3f, 0};
constexpr glm::vec3 kArmRFromBody{0.36f, 0.3f, 0};

glm::vec3 carried(glm::vec3 from_body, glm::vec3 body_degrees, float scale) {
  return glm::quat(glm::radians(body_degrees)) * (from_body * scale) - from_body * scale;
}

// A key of a part carried by the body's bend `body_degrees` and move `body_offset`, with
// `own_degrees` of its own.
engine::PoseKey carried_key(float time, glm::vec3 from_body, glm::vec3 body_offset, glm::vec3 body_degrees,
                            glm::vec3 own_degrees, float scale) {
  return {time, body_offset + carried(from_body, body_degrees, scale), body_degrees + own_degrees};
}

// A fall on the back, pivoting on the heels: the angle through the fall (degrees about X,
// negative tips the body backwards) and how far the body has sunk into the ground.
struct FallKey {
  float time;
  float degrees;
  float lift;  // [Units: wu] up (positive) or down into the ground
};

constexpr FallKey kFall[] = {
    {0.0f, 0.0f, 0.0f},    {0.07f, -6.0f, -0.06f}, {0.14f, -20.0f, -0.12f}, {0.2f, -42.0f, -0.1f}, {0.25f, -66.0f, -0.02f},
    {0.3f, -88.0f, 0.12f}, {0.34f, -82.0f, 0.14f}, {0.38f, -86.0f, 0.12f},  {0.5f, -86.0f, 0.1f},  {1.0f, -86.0f, -0.42f},
};
constexpr float kDieSeconds = 2.0f;  // the fall is down by 0.6 s; it sinks until the creature goes at 2 s

// The `extra` key for the fall's key `i`: the last one holds.
glm::vec3 extra_at(std::initializer_list<glm::vec3> extra, std::size_t i) {
  if (extra.size() == 0) return glm::vec3(0.0f);
  return *(extra.begin() + static_cast<std::ptrdiff_t>(std::min(i, extra.size() - 1)));
}

// A part of the root at `rest` (in the root's frame) carried through the fall, with `extra`
// degrees of its own on top, keyed like the fall.
PartTrack fall(const char* part, glm::vec3 rest, float scale, std::initializer_list<glm::vec3> extra = {}) {
  PartTrack t{part, {}};
  const glm::vec3 heel(0, 0, -0.12f * scale);
  std::size_t i = 0;
  for (const FallKey& f : kFall) {
    const glm::quat r = glm::angleAxis(glm::radians(f.degrees), glm::vec3(1, 0, 0));
    const glm::vec3 moved = heel + r * (rest * scale - heel) + glm::vec3(0, f.lift * scale, 0);
    t.keys.push_back({f.time, moved - rest * scale, glm::vec3(f.degrees, 0, 0) + extra_at(extra, i++)});
  }
  return t;
}

// A joint's own turn through the fall (the head, the arms on the body; elbows, knees), keyed
// like the fall.
PartTrack fall_bend(const char* part, std::initializer_list<glm::vec3> degrees) {
  PartTrack t{part, {}};
  std::size_t i = 0;
  for (const FallKey& f : kFall) t.keys.push_back({f.time, {}, extra_at(degrees, i++)});
  return t;
}

// The six boolean parameters drive the states with the switchboard's priority. The poses are
// made for one creature size (`scale`, the model's), so each kind has its controller; the
// parameters, states and transitions are the same for all. Each part a state poses costs
// every frame of every creature (hundreds are on screen): the walk and the run pose only the
// body, the arms, the thighs and the knees.
std::shared_ptr<const engine::AnimatorController> make_creature_controller(float scale) {
  auto c = std::make_shared<engine::AnimatorController>();
  const float k = scale;
  c->name = "creature";
  for (const char* p : {"die", "Hitface", "Hitbody", "attack", "run", "walk"}) c->parameters.push_back({p});

  // The walk: long strides, the arms swinging against the legs (the elbows at their bent
  // rest), the knee folding as the foot swings through and straight as it lands.
  const PartTrack walk_thigh = turn_x("LegL", {{0.0f, -34}, {0.5f, 30}, {1.0f, -34}});
  const PartTrack walk_knee = turn_x("ShinL", {{0.0f, 4}, {0.15f, 14}, {0.5f, 10}, {0.68f, 62}, {0.9f, 10}, {1.0f, 4}});
  const PartTrack walk_arm = turn_x("ArmL", {{0.0f, 28}, {0.5f, -38}, {1.0f, 28}});
  // The run: the body low and forward, the arms pumping, the heel kicked up behind, the next
  // thigh driven high.
  const PartTrack run_thigh = turn_x("LegL", {{0.0f, -58}, {0.5f, 42}, {1.0f, -58}});
  const PartTrack run_knee = turn_x("ShinL", {{0.0f, 12}, {0.2f, 28}, {0.5f, 40}, {0.68f, 108}, {0.88f, 46}, {1.0f, 12}});
  const PartTrack run_arm = turn_x("ArmL", {{0.0f, 45}, {0.5f, -62}, {1.0f, 45}});

  c->states = {
      {.name = "Idle",
       .length_seconds = 2.0f,
       .loop = true,
       .pose = {swing("Body", {4, 0, 0}, {7, 0, 0}), swing("Head", {0, -8, 0}, {0, 8, 0})}},
      {.name = "Walk",
       .length_seconds = 1.1f,
       .loop = true,
       .pose = {walk_thigh, half_a_cycle_later(walk_thigh, "LegR"), walk_knee, half_a_cycle_later(walk_knee, "ShinR"),
                walk_arm, half_a_cycle_later(walk_arm, "ArmR"), stride_body(0.045f * k, 5, 6, 3)}},
      {.name = "Run",
       .length_seconds = 0.6f,
       .loop = true,
       .pose = {run_thigh, half_a_cycle_later(run_thigh, "LegR"), run_knee, half_a_cycle_later(run_knee, "ShinR"), run_arm,
                half_a_cycle_later(run_arm, "ArmR"), stride_body(0.07f * k, 9, 8, 0)}},
      // The strike: the arms rise in turn and claw down, the elbow opening as it comes down.
      {.name = "Attack",
       .length_seconds = 0.8f,
       .loop = true,
       .pose = {swing("ArmL", {-150, 0, 10}, {-40, 0, 0}), swing("ArmR", {-40, 0, -10}, {-150, 0, 0}),
                turn_x("ForearmL", {{0.0f, 0}, {0.5f, 30}, {1.0f, 0}}),
                turn_x("ForearmR", {{0.0f, 30}, {0.5f, 0}, {1.0f, 30}}), swing("Body", {6, 15, 0}, {10, -15, 0})}},
      {.name = "HitFace",
       .length_seconds = 1.3f,
       .pose = {PartTrack{"Head",
                          {carried_key(0.0f, kHeadFromBody, {0, 0, -0.03f * k}, {-15, 0, 0}, {-15, 0, 0}, k),
                           carried_key(0.3f, kHeadFromBody, {0, 0, -0.05f * k}, {-10, 0, 0}, {-30, 10, 0}, k),
                           {1.0f, {}, {}}}},
                PartTrack{"Body", {{0.0f, {}, {-15, 0, 0}}, {0.3f, {}, {-10, 0, 0}}, {1.0f, {}, {}}}}}},
      {.name = "HitBody",
       .length_seconds = 1.5f,
       .pose = {PartTrack{"Body", {{0.0f, {}, {30, 0, 0}}, {0.3f, {0, -0.05f * k, 0}, {35, 0, 5}}, {1.0f, {}, {}}}},
                PartTrack{"ArmL",
                          {carried_key(0.0f, kArmLFromBody, {}, {30, 0, 0}, {-50, 0, 30}, k),
                           carried_key(0.3f, kArmLFromBody, {0, -0.05f * k, 0}, {35, 0, 5}, {-55, 0, 25}, k),
                           {1.0f, {}, {}}}},
                PartTrack{"ArmR",
                          {carried_key(0.0f, kArmRFromBody, {}, {30, 0, 0}, {-50, 0, -30}, k),
                           carried_key(0.3f, kArmRFromBody, {0, -0.05f * k, 0}, {35, 0, 5}, {-55, 0, -35}, k),
                           {1.0f, {}, {}}}},
                PartTrack{"Head",
                          {carried_key(0.0f, kHeadFromBody, {}, {30, 0, 0}, {-40, 0, 0}, k),
                           carried_key(0.3f, kHeadFromBody, {0, -0.05f * k, 0}, {35, 0, 5}, {-40, 0, -5}, k),
                           {1.0f, {}, {}}}},
                turn_x("ShinL", {{0.0f, 30}, {0.3f, 36}, {1.0f, 0}}), turn_x("ShinR", {{0.0f, 30}, {0.3f, 36}, {1.0f, 0}}),
                turn_x("LegL", {{0.0f, -20}, {0.3f, -24}, {1.0f, 0}}),
                turn_x("LegR", {{0.0f, -20}, {0.3f, -24}, {1.0f, 0}})}},
      // The knees give, the body tips over backwards and lands (a little bounce), lies still,
      // then sinks into the ground until it is removed.
      {.name = "Die",
       .length_seconds = kDieSeconds,
       .pose = {fall("Body", {0, 1.15f, 0}, k, {{0, 0, 0}, {8, 0, 0}, {14, 0, 0}, {10, 0, 4}, {4, 0, 6}, {0, 0, 6}}),
                fall("LegL", {-0.14f, 0.82f, 0}, k,
                     {{0, 0, 0}, {-8, 0, 0}, {-14, 0, 0}, {-12, 0, 0}, {-18, 0, 0}, {-24, 0, 0}}),
                fall("LegR", {0.14f, 0.82f, 0}, k, {{0, 0, 0}, {-6, 0, 0}, {-10, 0, 0}, {-8, 0, 0}, {-6, 0, 0}, {-4, 0, 0}}),
                fall("Head", {0, 1.68f, 0.02f}, k,
                     {{0, 0, 0}, {10, 0, 0}, {18, 0, 0}, {-10, 20, 0}, {-20, 28, 0}, {-25, 30, 0}}),
                fall("ArmL", {-0.36f, 1.45f, 0}, k,
                     {{0, 0, 0}, {-30, 0, 10}, {-70, 0, 25}, {-120, 0, 35}, {-160, 0, 40}, {-172, 0, 40}}),
                fall("ArmR", {0.36f, 1.45f, 0}, k,
                     {{0, 0, 0}, {-20, 0, -15}, {-40, 0, -35}, {-50, 0, -55}, {-40, 0, -65}, {-30, 0, -70}}),
                fall_bend("ShinL", {{0, 0, 0}, {22, 0, 0}, {34, 0, 0}, {30, 0, 0}, {36, 0, 0}, {44, 0, 0}}),
                fall_bend("ShinR", {{0, 0, 0}, {18, 0, 0}, {26, 0, 0}, {20, 0, 0}, {12, 0, 0}, {8, 0, 0}}),
                fall_bend("ForearmL", {{0, 0, 0}, {-20, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {26, 0, 0}, {30, 0, 0}}),
                fall_bend("ForearmR", {{0, 0, 0}, {-30, 0, 0}, {-20, 0, 0}, {0, 0, 0}, {16, 0, 0}, {22, 0, 0}})}},
  };
  // A hurting hit throws the upper body away from the shooter for a moment: backwards
  // ("FlinchBack", weight 1; -1 is forwards) and sideways ("FlinchSide": towards its local +X,
  // -1 towards -X), the head snapping and the arms flung, on top of whatever the creature is
  // doing.
  const glm::vec3 back_move(0, 0, -0.08f * k);
  const glm::vec3 back_bend(-30, 0, 0);
  const glm::vec3 side_move(0.06f * k, 0, 0);
  const glm::vec3 side_bend(0, 0, -20);
  auto flinch = [](const char* part, engine::PoseKey peak) {
    return PartTrack{part, {{0.0f, {}, {}}, peak, {1.0f, {}, {}}}};
  };
  c->overlays = {
      {.name = "FlinchBack",
       .length_seconds = 0.35f,
       .pose = {flinch("Body", {0.22f, back_move, back_bend}),
                flinch("Head", carried_key(0.2f, kHeadFromBody, back_move, back_bend, {-10, 0, 0}, k)),
                flinch("ArmL", carried_key(0.24f, kArmLFromBody, back_move, back_bend, {-30, 0, -16}, k)),
                flinch("ArmR", carried_key(0.24f, kArmRFromBody, back_move, back_bend, {-30, 0, 16}, k))}},
      {.name = "FlinchSide",
       .length_seconds = 0.35f,
       .pose = {flinch("Body", {0.22f, side_move, side_bend}),
                flinch("Head", carried_key(0.2f, kHeadFromBody, side_move, side_bend, {0, 0, -10}, k)),
                flinch("ArmL", carried_key(0.24f, kArmLFromBody, side_move, side_bend, {0, 0, -6}, k)),
                flinch("ArmR", carried_key(0.24f, kArmRFromBody, side_move, side_bend, {0, 0, -14}, k))}},
  };
  auto when = [](std::string to, std::vector<engine::Condition> conditions, float blend = 0.15f) {
    return engine::AnimTransition{
        .from = "", .to = std::move(to), .conditions = std::move(conditions), .blend_seconds = blend};
  };
  const engine::Condition no_death{"die", ConditionMode::is_false};
  const engine::Condition no_face{"Hitface", ConditionMode::is_false};
  const engine::Condition no_body{"Hitbody", ConditionMode::is_false};
  const engine::Condition no_attack{"attack", ConditionMode::is_false};
  const engine::Condition no_run{"run", ConditionMode::is_false};
  c->transitions = {
      when("Die", {{"die", ConditionMode::is_true}}, 0.1f),
      when("HitFace", {{"Hitface", ConditionMode::is_true}, no_death}, 0.05f),
      when("HitBody", {{"Hitbody", ConditionMode::is_true}, no_face, no_death}, 0.05f),
      when("Attack", {{"attack", ConditionMode::is_true}, no_face, no_body, no_death}),
      when("Run", {{"run", ConditionMode::is_true}, no_attack, no_face, no_body, no_death}),
      when("Walk", {{"walk", ConditionMode::is_true}, no_run, no_attack, no_face, no_body, no_death}),
      when("Idle", {{"walk", ConditionMode::is_false}, no_run, no_attack, no_face, no_body, no_death}, 0.3f),
  };
  return c;
}

struct Kind {
  const char* name;
  CreatureLook look;
  float bullet_power;  // template value: each hit takes this over the level's power
  // Given to the agent as written, not multiplied by the look's scale. Change the two together:
  // 0.4 at scale 1 corresponds to 0.54 at the brute's 1.35, close to its 0.55.
  float radius;
};

engine::Template make_creature(const Kind& kind) {
  auto controller = make_creature_controller(kind.look.scale);
  return engine::Template{
      kind.name, [kind, controller](Object& root) {
        engine::Scene& s = root.scene();
        const float k = kind.look.scale;
        build_creature_model(root, kind.look);
        root.add<engine::RigidBody>().kinematic = true;
        auto& agent = root.add<engine::NavAgent>();
        agent.radius = kind.radius;
        agent.speed = 2.0f;
        agent.acceleration = 12.0f;
        // Inside the 3-unit striking distance: a creature sent to where the player stands (its
        // last chase, which goes on once the player is down) halts there, not in the camera.
        agent.stopping_distance = 2.6f;
        root.add<engine::Animator>(controller);
        root.add<enemycontroller>();
        auto& hunt = root.add<enemyAttack>();
        root.add<BL_RandomBot>();
        auto& health = root.add<EnemyPower>();
        health.bullet_power = kind.bullet_power;
        root.add<HitFlinch>();
        root.add<BlastShove>();  // after the flinch: a blast's stagger outweighs it
        root.add<minimap::Marker>();
        root.add<Ball>();
        auto& voice = root.add<engine::AudioSource>();
        voice.clip = engine::synth::growl();
        voice.volume = mix::kCreatureVoice;
        voice.play_on_awake = true;

        // Hit zones on the visible parts, so that they follow the poses.
        auto zone = [&](const char* part, const char* tag, engine::Shape shape, glm::vec3 centre = glm::vec3(0.0f)) {
          Object* o = root.find_child(part);
          o->set_tag(tag);
          o->add<engine::Collider>(std::move(shape)).center = centre;
        };
        zone("Head", "Headshot", engine::SphereShape{0.19f * k});
        zone("Body", "Bodyshot", engine::BoxShape{glm::vec3(0.5f, 0.75f, 0.34f) * k});
        zone("ArmL", "armshot", engine::BoxShape{glm::vec3(0.16f, 0.64f, 0.16f) * k}, glm::vec3(0, -0.3f, 0.05f) * k);
        zone("ArmR", "armshot", engine::BoxShape{glm::vec3(0.16f, 0.64f, 0.16f) * k}, glm::vec3(0, -0.3f, 0.05f) * k);
        zone("LegL", "footshot", engine::BoxShape{glm::vec3(0.2f, 0.82f, 0.22f) * k}, glm::vec3(0, -0.4f, 0) * k);
        zone("LegR", "footshot", engine::BoxShape{glm::vec3(0.2f, 0.82f, 0.22f) * k}, glm::vec3(0, -0.4f, 0) * k);

        // The strike leaves from in front of the chest, clear of the creature's own zones.
        Object& ray = s.create_object("RayCube", &root);
        ray.set_local_position(glm::vec3(0, 1.2f, 0.55f) * k);
        hunt.raycube = ray.handle();

        // The health bar over the head, parallel to the screen and readable from across the map.
        Object& bar = s.create_object("HealthBar", &root);
        bar.set_local_position(glm::vec3(0, 2.15f, 0) * k);
        auto& facing = bar.add<ScreenFacingBar>();
        auto& canvas = bar.add<engine::Canvas>();
        canvas.world_space = true;
        canvas.world_size = {100, 13};
        canvas.world_scale = 0.008f;
        Object& back = s.create_object("Back", &bar);
        back.add<engine::RectTransform>().stretch();
        back.add<engine::Image>().color = {0.05f, 0.05f, 0.05f, 0.85f};
        Object& fill = s.create_object("Fill", &back);
        fill.add<engine::RectTransform>().stretch(2);
        auto& fill_image = fill.add<engine::Image>();
        fill_image.color = {0.85f, 0.15f, 0.12f, 1};
        fill_image.fill = engine::Image::Fill::horizontal;
        health.powerBar = engine::Handle<engine::Image>(fill_image);
        facing.fill = health.powerBar;
        root.add<HideBarWhenDead>().bar = bar.handle();
      }};
}

}  // namespace

const CreatureTemplates& creature_templates() {
  // Each row gives the name, the look (skin, clothes, scale), the bullet power and the agent's
  // radius.
  static const CreatureTemplates templates{
      make_creature({"Walker", {{0.45f, 0.55f, 0.38f, 1}, {0.30f, 0.22f, 0.18f, 1}, 1.0f}, 40.0f, 0.4f}),
      make_creature({"Runner", {{0.62f, 0.50f, 0.42f, 1}, {0.18f, 0.28f, 0.36f, 1}, 0.9f}, 45.0f, 0.36f}),
      make_creature({"Brute", {{0.40f, 0.42f, 0.36f, 1}, {0.42f, 0.12f, 0.10f, 1}, 1.35f}, 30.0f, 0.55f}),
  };
  return templates;
}

}  // namespace game
