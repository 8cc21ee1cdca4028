#include "level_variants.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "game/Cleared.hpp"
#include "game/hits.hpp"
#include "game/signals.hpp"
#include "game/content/level_scene.hpp"
#include "game/content/creatures.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/LookAtCamera.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/intensitae.hpp"
#include "game/playerPowerIncrese.hpp"
#include "packages/props.hpp"

namespace game {
namespace {

using engine::Object;

// Where each level's creatures appear: the far side and the flanks.
constexpr glm::vec3 kSpawnPoints[] = {{-24, 0, 24}, {0, 0, 26}, {24, 0, 24}, {-26, 0, 4}, {26, 0, 4}, {0, 0, 10}};
using engine::Scene;

struct Theme {
  const char* name;
  glm::vec3 sky;
  glm::vec3 fog;
  glm::vec3 ambient;
  glm::vec3 sun_color;
  glm::vec3 sun_direction;
  glm::vec4 ground_a;
  glm::vec4 ground_b;
  const char* ground_tag_extra;  // a second surface kind laid as patches: "Dirt" or "Metal"
  glm::vec4 structure;
  glm::vec4 accent;
  float fog_end;
};

const Theme kThemes[kLevelVariantCount] = {
    {"Farm Outskirts", {0.58f, 0.70f, 0.86f}, {0.66f, 0.74f, 0.82f}, {0.36f, 0.38f, 0.42f}, {1.0f, 0.95f, 0.84f},
     {-0.4f, -1.0f, 0.3f}, {0.36f, 0.50f, 0.27f, 1}, {0.33f, 0.46f, 0.25f, 1}, "Dirt", {0.55f, 0.30f, 0.22f, 1},
     {0.85f, 0.80f, 0.62f, 1}, 140},
    {"Old Quarry", {0.70f, 0.66f, 0.58f}, {0.74f, 0.68f, 0.58f}, {0.40f, 0.37f, 0.34f}, {1.0f, 0.9f, 0.75f},
     {0.5f, -1.0f, 0.2f}, {0.56f, 0.44f, 0.30f, 1}, {0.52f, 0.40f, 0.27f, 1}, "Dirt", {0.52f, 0.50f, 0.48f, 1},
     {0.35f, 0.33f, 0.31f, 1}, 110},
    {"Rail Yard", {0.62f, 0.66f, 0.70f}, {0.64f, 0.67f, 0.70f}, {0.36f, 0.37f, 0.39f}, {0.95f, 0.95f, 0.95f},
     {-0.2f, -1.0f, -0.4f}, {0.42f, 0.42f, 0.40f, 1}, {0.38f, 0.38f, 0.36f, 1}, "Metal", {0.20f, 0.36f, 0.55f, 1},
     {0.70f, 0.25f, 0.18f, 1}, 120},
    {"Village Square", {0.55f, 0.68f, 0.88f}, {0.68f, 0.75f, 0.85f}, {0.38f, 0.38f, 0.42f}, {1.0f, 0.96f, 0.88f},
     {0.3f, -1.0f, 0.5f}, {0.58f, 0.56f, 0.52f, 1}, {0.52f, 0.50f, 0.47f, 1}, "Dirt", {0.86f, 0.80f, 0.68f, 1},
     {0.55f, 0.22f, 0.18f, 1}, 130},
    {"Dusk Factory", {0.78f, 0.48f, 0.32f}, {0.62f, 0.42f, 0.34f}, {0.34f, 0.28f, 0.28f}, {1.0f, 0.62f, 0.38f},
     {-0.8f, -0.5f, 0.2f}, {0.30f, 0.29f, 0.28f, 1}, {0.27f, 0.26f, 0.25f, 1}, "Metal", {0.40f, 0.42f, 0.45f, 1},
     {0.62f, 0.50f, 0.20f, 1}, 95},
    {"Frozen Camp", {0.78f, 0.84f, 0.92f}, {0.86f, 0.90f, 0.95f}, {0.48f, 0.50f, 0.55f}, {0.95f, 0.97f, 1.0f},
     {0.2f, -1.0f, 0.6f}, {0.90f, 0.92f, 0.95f, 1}, {0.84f, 0.87f, 0.91f, 1}, "Dirt", {0.30f, 0.40f, 0.32f, 1},
     {0.60f, 0.20f, 0.16f, 1}, 80},
    {"Night Docks", {0.10f, 0.13f, 0.22f}, {0.12f, 0.15f, 0.24f}, {0.34f, 0.36f, 0.46f}, {0.70f, 0.76f, 0.95f},
     {0.4f, -1.0f, -0.3f}, {0.36f, 0.37f, 0.40f, 1}, {0.32f, 0.33f, 0.36f, 1}, "Metal", {0.45f, 0.40f, 0.36f, 1},
     {0.18f, 0.50f, 0.56f, 1}, 75},
    {"Red Canyon", {0.86f, 0.62f, 0.46f}, {0.80f, 0.58f, 0.44f}, {0.42f, 0.32f, 0.28f}, {1.0f, 0.82f, 0.62f},
     {-0.3f, -1.0f, -0.5f}, {0.62f, 0.32f, 0.20f, 1}, {0.58f, 0.29f, 0.18f, 1}, "Dirt", {0.55f, 0.26f, 0.16f, 1},
     {0.40f, 0.20f, 0.12f, 1}, 120},
};

// Applies the variant's sky, fog and ambient light when it becomes the level being played.
class LevelAtmosphere : public engine::Component {
 public:
  explicit LevelAtmosphere(const Theme& t) : theme_(t) {}

 protected:
  void awake() override {
    auto& w = engine::RenderWorld::in(scene());
    w.sky_color = theme_.sky;
    w.fog_color = theme_.fog;
    w.ambient = theme_.ambient;
    w.fog_start = theme_.fog_end * 0.25f;
    w.fog_end = theme_.fog_end;
  }

 private:
  Theme theme_;
};

// Builds the navigation mesh from the variant's geometry before the level's first frame.
class LevelNavigation : public engine::Component {
 protected:
  void start() override {
    if (auto built = engine::Navigation::in(scene()).build_from_scene(); !built) {
      engine::log::error("level '" + object().name() + "': " + built.error().message);
    }
  }
};

Object& solid(Scene& s, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 size,
              const engine::MaterialPtr& m, const std::string& tag = "", engine::MeshPtr mesh = engine::meshes::box()) {
  Object& o = s.create_object(name, &parent);
  o.set_local_position(at);
  o.set_local_scale(size);
  if (!tag.empty()) o.set_tag(tag);
  o.add<engine::MeshRenderer>(std::move(mesh), m);
  o.add<engine::Collider>(engine::BoxShape{{1, 1, 1}});
  return o;
}

}  // namespace

int waves_of(int level) { return 2 + level / 3; }
int creatures_per_wave(int level) { return 2 + level / 2; }

// Every wave spawns one creature of each template in the spawner's list.
int kill_target(int level) { return waves_of(level) * creatures_per_wave(level); }

LevelLook level_look(int level) {
  const Theme& t = kThemes[static_cast<std::size_t>(level) % kLevelVariantCount];
  return {t.name, t.sky, t.ground_a, t.structure, t.accent};
}

namespace {

// A healing zone: a glowing pad with a trigger over it and a label that floats above.
void healing_zone(Scene& s, Object& parent, glm::vec3 at) {
  Object& zone = s.create_object("HealingZone", &parent);
  zone.set_local_position(at + glm::vec3(0, 1.0f, 0));
  zone.add<engine::Collider>(engine::BoxShape{{3.0f, 2.0f, 3.0f}}, true);
  auto& heal = zone.add<playerPowerIncrese>();
  Object& pad = s.create_object("Pad", &zone);
  pad.set_local_position({0, -0.97f, 0});
  pad.set_local_scale({3.0f, 0.05f, 3.0f});
  pad.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.3f, 1.0f, 0.45f, 0.45f}, true));
  Object& label = s.create_object("Power_Txt", &zone);
  label.set_local_position({0, 1.6f, 0});
  label.add<LookAtCamera>();
  auto& canvas = label.add<engine::Canvas>();
  canvas.world_space = true;
  canvas.world_size = {240, 50};
  canvas.world_scale = 0.006f;
  Object& text_object = s.create_object("Text", &label);
  text_object.add<engine::RectTransform>().stretch();
  auto& text = text_object.add<engine::Text>();
  text.text = "+ HEALING";
  text.font_size = 40;
  text.color = {0.45f, 1.0f, 0.55f, 1};
  heal.Power_Txt = label.handle();
}

// Shooting targets, explosive barrels and a gas tank, placed along the player's side.
void props_for(Scene& s, Object& parent, int level) {
  const auto board = engine::make_material({0.92f, 0.9f, 0.85f, 1});
  const auto ring = engine::make_material({0.8f, 0.12f, 0.1f, 1});
  for (int i = 0; i < 2; ++i) {
    Object& target = s.create_object("ShootingTarget", &parent);
    target.set_local_position({-6.0f + 12.0f * static_cast<float>(i), 0, -8.0f + static_cast<float>(level % 3)});
    target.set_tag("Target");
    target.add<engine::Collider>(engine::BoxShape{{0.9f, 0.9f, 0.08f}}).center = {0, 1.2f, 0};
    target.add<props::ShootingTarget>();
    Object& post = s.create_object("Post", &target);
    post.set_local_position({0, 0.4f, 0});
    post.set_local_scale({0.08f, 0.8f, 0.08f});
    post.add<engine::MeshRenderer>(engine::meshes::box(), engine::make_material({0.35f, 0.25f, 0.15f, 1}));
    Object& face = s.create_object("Board", &target);
    face.set_local_position({0, 1.2f, 0});
    face.set_local_scale({0.9f, 0.9f, 0.06f});
    face.add<engine::MeshRenderer>(engine::meshes::box(), board);
    Object& bull = s.create_object("Bull", &target);
    bull.set_local_position({0, 1.2f, -0.035f});
    bull.set_local_scale({0.3f, 0.3f, 0.02f});
    bull.add<engine::MeshRenderer>(engine::meshes::box(), ring);
  }
  auto burst_look = [&](Object& o) {
    auto& fire = o.add<engine::ParticleSystem>();
    fire.color = {1.0f, 0.75f, 0.3f, 1};
    fire.end_color = {0.4f, 0.1f, 0.05f, 0};
    fire.size = 0.5f;
    fire.end_size = 1.2f;
    fire.speed = 5.0f;
    fire.spread = 1.2f;
    fire.lifetime = 0.9f;
    fire.gravity = -1.0f;
    fire.set_enabled(false);  // only its look is used, by the burst
    props::Burst b;
    b.fire = engine::Handle<engine::ParticleSystem>(fire);
    b.sound = engine::synth::explosion();
    b.blast = [](engine::Component& prop) {
      game::blast_at(prop.scene(), prop.object().position() + glm::vec3(0, 0.3f, 0),
                     {.radius = 4.5f, .gun_index = game::signals::menucode::Weapon_num});
    };
    return b;
  };
  for (int i = 0; i < 2; ++i) {
    Object& barrel = s.create_object("ExplosiveBarrel", &parent);
    barrel.set_local_position({-10.0f + 20.0f * static_cast<float>(i), 0.6f, -2.0f});
    barrel.set_tag("ExplosiveBarrel");
    barrel.add<engine::Collider>(engine::BoxShape{{0.8f, 1.2f, 0.8f}});
    Object& drum = s.create_object("Drum", &barrel);
    drum.set_local_scale({0.8f, 1.2f, 0.8f});
    drum.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.78f, 0.14f, 0.08f, 1}));
    barrel.add<props::ExplosiveBarrel>().burst = burst_look(barrel);
  }
  Object& tank = s.create_object("GasTank", &parent);
  tank.set_local_position({4.0f, 0.5f, -14.0f});
  tank.set_tag("GasTank");
  tank.add<engine::Collider>(engine::BoxShape{{0.5f, 1.0f, 0.5f}});
  Object& bottle = s.create_object("Bottle", &tank);
  bottle.set_local_scale({0.5f, 0.5f, 0.5f});
  bottle.add<engine::MeshRenderer>(engine::meshes::capsule(), engine::make_material({0.95f, 0.8f, 0.15f, 1}));
  tank.add<props::GasTank>().burst = burst_look(tank);
}

}  // namespace

Object& build_level_variant(Scene& s, int level, const VariantWiring& wiring) {
  const Theme& theme = kThemes[level % kLevelVariantCount];
  Object& root = s.create_object("Level " + std::to_string(level) + " - " + theme.name);
  root.set_active(false);  // the level flow manager activates the chosen one
  root.add<LevelAtmosphere>(theme);
  root.add<LevelNavigation>();
  root.add<Cleared>().finalcount = kill_target(level);

  Object& sun = s.create_object("Sun", &root);
  sun.set_local_rotation(engine::look_rotation(theme.sun_direction));
  auto& light = sun.add<engine::Light>();
  light.kind = engine::Light::Kind::directional;
  light.color = theme.sun_color;

  auto ground = engine::make_material({1, 1, 1, 1});
  ground->texture = engine::checker_texture(256, 16, theme.ground_a, theme.ground_b);
  solid(s, root, "Ground", {0, -0.5f, 0}, {64, 1, 64}, ground, "floor");
  const auto structure = engine::make_material(theme.structure);
  const auto accent = engine::make_material(theme.accent);
  const auto patch = engine::make_material(glm::mix(theme.ground_a, theme.accent, 0.45f));
  const auto metal = engine::make_material({0.45f, 0.50f, 0.55f, 1});
  // The boundary: walls the creatures and the player cannot leave through.
  for (int side = 0; side < 4; ++side) {
    const float along = side < 2 ? 0.0f : (side == 2 ? -32.0f : 32.0f);
    const float across = side < 2 ? (side == 0 ? -32.0f : 32.0f) : 0.0f;
    const glm::vec3 size = side < 2 ? glm::vec3(64, 3, 1) : glm::vec3(1, 3, 64);
    solid(s, root, "Boundary", {along, 1.5f, across}, size, structure);
  }
  // Buildings, cover and surface patches, laid out the same way every time for this level.
  engine::Random layout(static_cast<std::uint64_t>(1000 + level));
  int placed = 0;
  for (int attempt = 0; attempt < 200 && placed < 16 + level; ++attempt) {
    const glm::vec3 at(layout.range_float(-26, 26), 0, layout.range_float(-26, 26));
    if (glm::length(glm::vec2(at.x, at.z + 22.0f)) < 9.0f) continue;  // keep the player's start clear
    if (glm::length(glm::vec2(at.x, at.z)) < 4.0f) continue;          // and the middle open
    bool on_spawn = false;                                             // and where creatures appear
    for (const glm::vec3& p : kSpawnPoints) on_spawn = on_spawn || glm::length(glm::vec2(at.x - p.x, at.z - p.z)) < 6.0f;
    if (on_spawn) continue;
    const int kind = layout.range_int(0, 4);
    if (kind == 0) {  // a building
      const glm::vec3 size(layout.range_float(4, 8), layout.range_float(3, 7), layout.range_float(4, 8));
      solid(s, root, "Building", at + glm::vec3(0, size.y * 0.5f, 0), size, structure);
      solid(s, root, "Roof", at + glm::vec3(0, size.y + 0.15f, 0), {size.x + 0.4f, 0.3f, size.z + 0.4f}, accent);
    } else if (kind == 1) {  // cover: a low wall
      const bool turned = layout.range_int(0, 2) == 0;
      const glm::vec3 size = turned ? glm::vec3(0.5f, 1.2f, 4) : glm::vec3(4, 1.2f, 0.5f);
      solid(s, root, "Cover", at + glm::vec3(0, 0.6f, 0), size, accent);
    } else if (kind == 2) {  // crates: metal surfaces
      for (int k = 0; k < 3; ++k) {
        const float c = layout.range_float(0.9f, 1.4f);
        solid(s, root, "Crate", at + glm::vec3(static_cast<float>(k) * 1.5f, c * 0.5f, layout.range_float(-0.5f, 0.5f)),
              {c, c, c}, metal, "Metal");
      }
    } else {  // a patch of the level's second surface, flush with the ground
      const float w = layout.range_float(3, 7);
      solid(s, root, theme.ground_tag_extra, at + glm::vec3(0, 0.02f, 0), {w, 0.06f, w * 0.8f}, patch,
            theme.ground_tag_extra);
    }
    ++placed;
  }
  Object& spawn = s.create_object("PlayerStart", &root);
  spawn.set_local_position({0, 1.0f, -22});
  spawn.add<intensitae>().player = wiring.rigs;

  // The creatures: from level 4 on, the waves bring brutes too.
  auto& spawner = root.add<WaveEnemyss>();
  spawner.Totalwave = waves_of(level);
  spawner.wave = wiring.wave_text;
  const CreatureTemplates& kinds = creature_templates();
  for (int i = 0; i < creatures_per_wave(level); ++i) {
    spawner.enemy.push_back(level >= 4 && i % 3 == 2 ? kinds.brute : i % 2 == 1 ? kinds.runner : kinds.walker);
  }
  for (const glm::vec3& at : kSpawnPoints) {
    Object& point = s.create_object("SpawnPoint", &root);
    point.set_local_position(at);
    point.set_local_rotation(engine::look_rotation(glm::vec3(0, 0, -22) - at));  // facing the player's start
    spawner.spawnPoint.push_back(point.handle());
  }
  props_for(s, root, level);
  healing_zone(s, root, {-14, 0, -12});
  healing_zone(s, root, {14, 0, 6});
  return root;
}

}  // namespace game
