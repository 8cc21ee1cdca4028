/*
 * Builds the three creature templates and the animation they share. creature_templates makes them
 * once, each holding a function that fills an empty root object: the model first, then movement,
 * animator, behaviour and sound, then hit zones on the model's parts, the strike point and the
 * health bar. One controller, made on first use, serves all of them, and six booleans choose its
 * state. On a living creature HideBarWhenDead watches the die flag and takes the bar away once it
 * is set.
 */
#include "game/content/creatures.hpp"

#include <memory>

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
#include "game/BL_RandomBot.hpp"
#include "game/Ball.hpp"
#include "game/EnemyPower.hpp"
#include "game/LookAtCamera.hpp"
#include "game/content/creature_model.hpp"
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

// A swing that also rises by `height` twice a cycle, at each passing step.
PartTrack bob(const char* part, float height, glm::vec3 from, glm::vec3 to) {
  // The body is highest halfway between the two extremes: for the walk's lean of -5 to 5 degrees,
  // mid is 0 and the rise of 0.035 falls at 0.25 and 0.75 of the cycle.
  const glm::vec3 mid = (from + to) * 0.5f;
  return PartTrack{part, {{0.0f, {}, from}, {0.25f, {0, height, 0}, mid}, {0.5f, {}, to}, {0.75f, {0, height, 0}, mid},
                          {1.0f, {}, from}}};
}

// Hides the creature's health bar once it is dying: a dead body carries no bar.
class HideBarWhenDead : public engine::Component {
 public:
  // Set by make_creature. A handle, because the bar is looked up again at the moment of death and
  // may be gone by then.
  engine::Handle<engine::Object> bar;

 protected:
  void late_update() override {
    // The controller is looked up on the first pass and the flag is read from the next one on.
    // While none is found, the lookup repeats every frame.
    const enemycontroller* c = controller_.get();
    if (c == nullptr) {
      controller_ = engine::handle_to(object().get<enemycontroller>());
      return;
    }
    if (!c->die) return;
    if (engine::Object* b = bar.get()) b->set_active(false);
    // Death is taken as final: the component switches itself off, so the check costs nothing
    // afterwards and nothing here shows the bar again.
    set_enabled(false);
  }

 private:
  engine::Handle<enemycontroller> controller_;
};

// The six boolean parameters drive the states with the switchboard's priority.
std::shared_ptr<const engine::AnimatorController> creature_controller() {
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "creature";
    // Conditions refer to these names and transitions to the state names, and the two differ in
    // case: the parameter is "Hitface", the state "HitFace".
    for (const char* p : {"die", "Hitface", "Hitbody", "attack", "run", "walk"}) c->parameters.push_back({p});
    // Body, head, arms and legs are siblings under the root, so no part carries another along.
    // That is why Die gives each part its own drop: the head, 1.68 up, sinks 1.4 while the body,
    // 1.15 up, sinks 0.85, and both end about 0.3 above the ground at scale 1. The offsets are
    // relative to a part's resting place. The hits and Die do not loop.
    c->states = {
        {.name = "Idle", .length_seconds = 2.0f, .loop = true,
         .pose = {swing("Body", {2, 0, 0}, {5, 0, 0}), swing("Head", {0, -8, 0}, {0, 8, 0})}},
        // The walk reaches forward and sways; the run pumps and leans. Both bob, so that the
        // gait reads from across the map.
        {.name = "Walk", .length_seconds = 1.1f, .loop = true,
         .pose = {swing("ArmL", {-75, 0, 8}, {-55, 0, 4}), swing("ArmR", {-55, 0, -4}, {-75, 0, -8}),
                  swing("LegL", {-28, 0, 0}, {28, 0, 0}), swing("LegR", {28, 0, 0}, {-28, 0, 0}),
                  bob("Body", 0.035f, {10, 0, -5}, {10, 0, 5}), swing("Head", {8, -10, 4}, {8, 10, -4})}},
        {.name = "Run", .length_seconds = 0.6f, .loop = true,
         .pose = {swing("ArmL", {-95, 0, 0}, {-35, 0, 0}), swing("ArmR", {-35, 0, 0}, {-95, 0, 0}),
                  swing("LegL", {-55, 0, 0}, {45, 0, 0}), swing("LegR", {45, 0, 0}, {-55, 0, 0}),
                  bob("Body", 0.06f, {22, 4, 0}, {22, -4, 0}), swing("Head", {-12, 0, 0}, {-8, 0, 0})}},
        {.name = "Attack", .length_seconds = 0.8f, .loop = true,
         .pose = {swing("ArmL", {-150, 0, 10}, {-40, 0, 0}), swing("ArmR", {-40, 0, -10}, {-150, 0, 0}),
                  swing("Body", {10, 15, 0}, {15, -15, 0})}},
        {.name = "HitFace", .length_seconds = 1.3f,
         .pose = {PartTrack{"Head", {{0.0f, {0, 0, -0.05f}, {-40, 0, 0}}, {0.3f, {0, 0, -0.08f}, {-50, 10, 0}}, {1.0f, {}, {}}}},
                  PartTrack{"Body", {{0.0f, {}, {-15, 0, 0}}, {1.0f, {}, {}}}}}},
        {.name = "HitBody", .length_seconds = 1.5f,
         .pose = {PartTrack{"Body", {{0.0f, {}, {30, 0, 0}}, {0.3f, {0, -0.05f, 0}, {35, 0, 5}}, {1.0f, {}, {}}}},
                  PartTrack{"ArmL", {{0.0f, {}, {-20, 0, 30}}, {1.0f, {}, {}}}},
                  PartTrack{"ArmR", {{0.0f, {}, {-20, 0, -30}}, {1.0f, {}, {}}}}}},
        {.name = "Die", .length_seconds = 1.0f,
         .pose = {PartTrack{"Body", {{0.0f, {}, {}}, {1.0f, {0, -0.85f, -0.5f}, {-80, 0, 0}}}},
                  PartTrack{"Head", {{0.0f, {}, {}}, {1.0f, {0, -1.4f, -1.0f}, {-70, 0, 0}}}},
                  PartTrack{"ArmL", {{0.0f, {}, {}}, {1.0f, {0, -1.1f, -0.6f}, {-170, 0, 20}}}},
                  PartTrack{"ArmR", {{0.0f, {}, {}}, {1.0f, {0, -1.1f, -0.6f}, {-170, 0, -20}}}},
                  PartTrack{"LegL", {{0.0f, {}, {}}, {1.0f, {0, -0.55f, 0}, {-80, 0, 0}}}},
                  PartTrack{"LegR", {{0.0f, {}, {}}, {1.0f, {0, -0.55f, 0}, {-80, 0, 0}}}}}},
    };
    // Blend times follow urgency: 0.05 seconds for a hit and 0.1 for death, 0.15 by default, and a
    // slow 0.3 for settling back to idle.
    auto when = [](std::string to, std::vector<engine::Condition> conditions, float blend = 0.15f) {
      return engine::AnimTransition{.from = "", .to = std::move(to), .conditions = std::move(conditions), .blend_seconds = blend};
    };
    // These guards make the transitions exclusive: for any mix of the six flags exactly one set of
    // conditions holds. With run and walk both true and the rest false, Walk fails on no_run and
    // Run is taken. A new state needs its guard added to every transition of lower priority.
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
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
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
  // The kind is captured by value because the template keeps this function after the argument, a
  // temporary in creature_templates, is gone.
  return engine::Template{kind.name, [kind](Object& root) {
    engine::Scene& s = root.scene();
    const float k = kind.look.scale;
    // Must come before the hit zones, which find the parts by the names given here.
    build_creature_model(root, kind.look);
    // Kinematic, so that forces and collisions do not push the creature about while the agent
    // steers it.
    root.add<engine::RigidBody>().kinematic = true;
    auto& agent = root.add<engine::NavAgent>();
    agent.radius = kind.radius;
    agent.speed = 2.0f;
    // From rest, the speed of 2 set above is reached in about a sixth of a second.
    agent.acceleration = 12.0f;
    // Inside the 3-unit striking distance: a creature sent to where the player stands (its
    // last chase, which goes on once the player is down) halts there, not in the camera.
    agent.stopping_distance = 2.6f;
    root.add<engine::Animator>(creature_controller());
    root.add<enemycontroller>();
    auto& hunt = root.add<enemyAttack>();
    root.add<BL_RandomBot>();
    auto& health = root.add<EnemyPower>();
    health.bullet_power = kind.bullet_power;
    root.add<minimap::Marker>();
    root.add<Ball>();
    auto& voice = root.add<engine::AudioSource>();
    voice.clip = engine::synth::growl();
    voice.volume = 0.35f;
    voice.play_on_awake = true;

    // Hit zones on the visible parts, so that they follow the poses.
    auto zone = [&](const char* part, const char* tag, engine::Shape shape, glm::vec3 centre = glm::vec3(0.0f)) {
      // The tag and the collider go on the joint object, which has no scale of its own; only the
      // shapes under it do. So sizes and centres are multiplied by k here: the brute's head sphere
      // is 0.19 * 1.35, about 0.26.
      Object* o = root.find_child(part);
      o->set_tag(tag);
      o->add<engine::Collider>(std::move(shape)).center = centre;
    };
    zone("Head", "Headshot", engine::SphereShape{0.19f * k});
    zone("Body", "Bodyshot", engine::BoxShape{glm::vec3(0.5f, 0.75f, 0.34f) * k});
    // An arm's origin is the shoulder and its shapes hang below it, down to the hand at -0.61, so
    // the box is centred 0.3 lower. The legs are treated alike from the hip.
    zone("ArmL", "armshot", engine::BoxShape{glm::vec3(0.16f, 0.64f, 0.16f) * k}, glm::vec3(0, -0.3f, 0.05f) * k);
    zone("ArmR", "armshot", engine::BoxShape{glm::vec3(0.16f, 0.64f, 0.16f) * k}, glm::vec3(0, -0.3f, 0.05f) * k);
    zone("LegL", "footshot", engine::BoxShape{glm::vec3(0.2f, 0.82f, 0.22f) * k}, glm::vec3(0, -0.4f, 0) * k);
    zone("LegR", "footshot", engine::BoxShape{glm::vec3(0.2f, 0.82f, 0.22f) * k}, glm::vec3(0, -0.4f, 0) * k);

    // The strike leaves from in front of the chest, clear of the creature's own zones.
    Object& ray = s.create_object("RayCube", &root);
    // A child of the root and not of the body, so the strike point stays still while the attack
    // pose swings the torso.
    ray.set_local_position(glm::vec3(0, 1.2f, 0.55f) * k);
    hunt.raycube = ray.handle();

    // The health bar over the head, always turned to the camera.
    Object& bar = s.create_object("HealthBar", &root);
    bar.set_local_position(glm::vec3(0, 2.15f, 0) * k);
    bar.add<LookAtCamera>();
    auto& canvas = bar.add<engine::Canvas>();
    canvas.world_space = true;
    // At the scale below this is a bar 0.8 wide and about 0.1 high in world units. It is not
    // multiplied by k: every kind has a bar of the same size, only hung at a different height.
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
