/*
 * Builds a complete level variant as a tree of scene objects under one inactive root, chosen by
 * level number. The number picks a row from two parallel tables, one for colours and light and one
 * for surfaces and picture grading, and it also sets the number of waves and the creatures in
 * each. The layout is built first and hands back the points that the start, the creature spawns,
 * the props and the healing zones are then placed on. The kill target and the spawner's list come
 * from the same two formulas, so a change to one count reaches both.
 */
#include "level_variants.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/surface_textures.hpp"
#include "game/Cleared.hpp"
#include "game/LevelAtmosphere.hpp"
#include "game/LevelNavigation.hpp"
#include "game/LevelNavigationBake.hpp"
#include "game/hits.hpp"
#include "game/signals.hpp"
#include "game/content/sound_mix.hpp"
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
#include "level_layouts.hpp"
#include "game/MoodMusic.hpp"

namespace game {
namespace {

using engine::Object;

// Compared with the level number in two places, the music's mood and the choice of creatures, so
// both change at the same level.
constexpr int kFirstBruteLevel = 4;
using engine::Scene;

// The rows are filled by position, so a field added or moved here has to be added or moved in each
// row of the table too. Several neighbours share a type, and the compiler would accept two colours
// in swapped places.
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

// Row i belongs with row i of kLooks, so the two tables must be reordered together. A row left out
// at the end would still compile, but its name would be null, and the root object's name is built
// from it.
const Theme kThemes[kLevelVariantCount] = {
    {"Farm Outskirts",
     {0.58f, 0.70f, 0.86f},
     {0.66f, 0.74f, 0.82f},
     {0.36f, 0.38f, 0.42f},
     {1.0f, 0.95f, 0.84f},
     {-0.4f, -1.0f, 0.3f},
     {0.36f, 0.50f, 0.27f, 1},
     {0.33f, 0.46f, 0.25f, 1},
     "Dirt",
     {0.55f, 0.30f, 0.22f, 1},
     {0.85f, 0.80f, 0.62f, 1},
     140},
    {"Old Quarry",
     {0.70f, 0.66f, 0.58f},
     {0.74f, 0.68f, 0.58f},
     {0.40f, 0.37f, 0.34f},
     {1.0f, 0.9f, 0.75f},
     {0.5f, -1.0f, 0.2f},
     {0.56f, 0.44f, 0.30f, 1},
     {0.52f, 0.40f, 0.27f, 1},
     "Dirt",
     {0.52f, 0.50f, 0.48f, 1},
     {0.35f, 0.33f, 0.31f, 1},
     110},
    {"Rail Yard",
     {0.62f, 0.66f, 0.70f},
     {0.64f, 0.67f, 0.70f},
     {0.36f, 0.37f, 0.39f},
     {0.95f, 0.95f, 0.95f},
     {-0.2f, -1.0f, -0.4f},
     {0.42f, 0.42f, 0.40f, 1},
     {0.38f, 0.38f, 0.36f, 1},
     "Metal",
     {0.20f, 0.36f, 0.55f, 1},
     {0.70f, 0.25f, 0.18f, 1},
     120},
    {"Village Square",
     {0.55f, 0.68f, 0.88f},
     {0.68f, 0.75f, 0.85f},
     {0.38f, 0.38f, 0.42f},
     {1.0f, 0.96f, 0.88f},
     {0.3f, -1.0f, 0.5f},
     {0.58f, 0.56f, 0.52f, 1},
     {0.52f, 0.50f, 0.47f, 1},
     "Dirt",
     {0.86f, 0.80f, 0.68f, 1},
     {0.55f, 0.22f, 0.18f, 1},
     130},
    {"Dusk Factory",
     {0.78f, 0.48f, 0.32f},
     {0.62f, 0.42f, 0.34f},
     {0.34f, 0.28f, 0.28f},
     {1.0f, 0.62f, 0.38f},
     {-0.8f, -0.5f, 0.2f},
     {0.30f, 0.29f, 0.28f, 1},
     {0.27f, 0.26f, 0.25f, 1},
     "Metal",
     {0.40f, 0.42f, 0.45f, 1},
     {0.62f, 0.50f, 0.20f, 1},
     95},
    {"Frozen Camp",
     {0.78f, 0.84f, 0.92f},
     {0.86f, 0.90f, 0.95f},
     {0.48f, 0.50f, 0.55f},
     {0.95f, 0.97f, 1.0f},
     {0.2f, -1.0f, 0.6f},
     {0.90f, 0.92f, 0.95f, 1},
     {0.84f, 0.87f, 0.91f, 1},
     "Dirt",
     {0.30f, 0.40f, 0.32f, 1},
     {0.60f, 0.20f, 0.16f, 1},
     80},
    {"Night Docks",
     {0.10f, 0.13f, 0.22f},
     {0.12f, 0.15f, 0.24f},
     {0.34f, 0.36f, 0.46f},
     {0.40f, 0.45f, 0.64f},
     {0.4f, -1.0f, -0.3f},
     {0.36f, 0.37f, 0.40f, 1},
     {0.32f, 0.33f, 0.36f, 1},
     "Metal",
     {0.45f, 0.40f, 0.36f, 1},
     {0.18f, 0.50f, 0.56f, 1},
     75},
    {"Red Canyon",
     {0.86f, 0.62f, 0.46f},
     {0.80f, 0.58f, 0.44f},
     {0.42f, 0.32f, 0.28f},
     {1.0f, 0.82f, 0.62f},
     {-0.3f, -1.0f, -0.5f},
     {0.62f, 0.32f, 0.20f, 1},
     {0.58f, 0.29f, 0.18f, 1},
     "Dirt",
     {0.55f, 0.26f, 0.16f, 1},
     {0.40f, 0.20f, 0.12f, 1},
     120},
};

using engine::Surface;

// How each theme's surfaces look and how its picture is graded.
struct Look {
  // These choose the texture, while the matching Theme colours only tint it. The patch and crate
  // surfaces are given plain white instead of a theme colour.
  Surface ground;
  Surface patch;      // the second surface laid as patches
  Surface structure;  // buildings and the boundary
  Surface accent;     // roofs and low walls
  Surface crate;
  glm::vec3 zenith;  // the sky overhead; the theme's sky colour is its horizon
  float cloud_cover;
  glm::vec3 cloud;
  float exposure;
  float saturation;
  glm::vec3 tint;
};

// Kept in the order of kThemes and filled by position: the first row, grass with brick structures,
// goes with "Farm Outskirts".
const Look kLooks[kLevelVariantCount] = {
    {Surface::grass,
     Surface::dirt,
     Surface::brick,
     Surface::wood,
     Surface::wood,
     {0.26f, 0.46f, 0.78f},
     0.45f,
     {1.0f, 1.0f, 1.0f},
     1.05f,
     1.0f,
     {1.02f, 1.0f, 0.96f}},
    {Surface::dirt,
     Surface::sand,
     Surface::concrete,
     Surface::rust,
     Surface::wood,
     {0.42f, 0.52f, 0.66f},
     0.55f,
     {0.98f, 0.94f, 0.88f},
     1.05f,
     1.0f,
     {1.04f, 1.0f, 0.92f}},
    {Surface::concrete,
     Surface::metal,
     Surface::brick,
     Surface::rust,
     Surface::metal,
     {0.34f, 0.42f, 0.55f},
     0.7f,
     {0.9f, 0.92f, 0.95f},
     0.95f,
     0.92f,
     {0.97f, 1.0f, 1.03f}},
    {Surface::concrete,
     Surface::dirt,
     Surface::brick,
     Surface::wood,
     Surface::wood,
     {0.22f, 0.44f, 0.80f},
     0.35f,
     {1.0f, 1.0f, 1.0f},
     1.08f,
     1.1f,
     {1.02f, 1.0f, 0.97f}},
    {Surface::concrete,
     Surface::metal,
     Surface::concrete,
     Surface::rust,
     Surface::rust,
     {0.30f, 0.26f, 0.40f},
     0.5f,
     {0.95f, 0.62f, 0.45f},
     1.1f,
     1.05f,
     {1.08f, 0.96f, 0.86f}},
    {Surface::snow,
     Surface::dirt,
     Surface::wood,
     Surface::brick,
     Surface::wood,
     {0.48f, 0.60f, 0.80f},
     0.65f,
     {0.96f, 0.97f, 1.0f},
     0.92f,
     0.95f,
     {0.95f, 0.99f, 1.06f}},
    {Surface::concrete,
     Surface::metal,
     Surface::wood,
     Surface::rust,
     Surface::metal,
     {0.02f, 0.03f, 0.08f},
     0.35f,
     {0.16f, 0.18f, 0.26f},
     0.75f,
     0.9f,
     {0.9f, 0.97f, 1.1f}},
    {Surface::sand,
     Surface::dirt,
     Surface::sand,
     Surface::wood,
     Surface::wood,
     {0.36f, 0.50f, 0.72f},
     0.3f,
     {1.0f, 0.92f, 0.84f},
     1.05f,
     1.1f,
     {1.06f, 0.98f, 0.9f}},
};

// A texture's tint from a theme colour: mostly white, leaning a little towards the colour.
glm::vec4 tint_of(glm::vec4 c) {
  // Dividing by the brightest channel keeps the hue and drops the darkness, so a dark theme colour
  // does not blacken the texture; the 0.05 floor avoids dividing by zero for black. For {0.55,
  // 0.30, 0.22} the quotient is about {1, 0.55, 0.4}, and 30% of it mixed into white gives about
  // {1, 0.86, 0.82}. The colour's own alpha is dropped for 1.
  const float top = std::max({c.r, c.g, c.b, 0.05f});
  return glm::vec4(glm::mix(glm::vec3(1.0f), glm::vec3(c) / top, 0.3f), 1.0f);
}

// Each call makes a new material, so changing one result's tint or repeat leaves the others alone.
// The repeat is counted per world unit, which lets boxes of different sizes share a material
// without stretching its picture.
engine::MaterialPtr surface(Surface kind, glm::vec4 tint, float repeats_per_unit) {
  auto m = engine::make_material(tint);
  m->texture = engine::surface_texture(kind);
  m->world_uv = repeats_per_unit;
  return m;
}

// The mesh and the collider are both unit-sized, and the object's scale gives them their real
// size. The collider is a box even when another mesh is passed in. An empty tag leaves the
// object's tag untouched.
Object& solid(Scene& s, Object& parent, const std::string& name, glm::vec3 at, glm::vec3 size, const engine::MaterialPtr& m,
              const std::string& tag = "", engine::MeshPtr mesh = engine::meshes::box()) {
  Object& o = s.create_object(name, &parent);
  o.set_local_position(at);
  o.set_local_scale(size);
  if (!tag.empty()) o.set_tag(tag);
  o.add<engine::MeshRenderer>(std::move(mesh), m);
  o.add<engine::Collider>(engine::BoxShape{{1, 1, 1}});
  return o;
}

}  // namespace

// Integer division makes this a step: levels 0 to 2 have 2 waves, 3 to 5 have 3, and 6 to 8 have
// 4.
int waves_of(int level) { return 2 + level / 3; }
// One more creature every second level: level 4 has 4 per wave, which with its 3 waves makes a
// kill target of 12.
int creatures_per_wave(int level) { return 2 + level / 2; }

// Every wave spawns one creature of each template in the spawner's list.
int kill_target(int level) { return waves_of(level) * creatures_per_wave(level); }

// Levels past the end of the table wrap round to its first rows, the same way as in
// build_level_variant, so this look matches the level that is built.
LevelLook level_look(int level) {
  const Theme& t = kThemes[static_cast<std::size_t>(level) % kLevelVariantCount];
  return {t.name, t.sky, t.ground_a, t.structure, t.accent};
}

namespace {

// A healing zone: a glowing pad with a trigger over it and a label that floats above.
void healing_zone(Scene& s, Object& parent, glm::vec3 at) {
  Object& zone = s.create_object("HealingZone", &parent);
  // The point given is on the floor and the zone's origin sits 1 above it, so the trigger, 2 high,
  // reaches from the floor to head height.
  zone.set_local_position(at + glm::vec3(0, 1.0f, 0));
  zone.add<engine::Collider>(engine::BoxShape{{3.0f, 2.0f, 3.0f}}, true);
  auto& heal = zone.add<playerPowerIncrese>();
  Object& pad = s.create_object("Pad", &zone);
  // Relative to the raised origin, this puts the pad's centre 0.03 above the floor, so that the
  // two surfaces do not flicker through each other.
  pad.set_local_position({0, -0.97f, 0});
  pad.set_local_scale({3.0f, 0.05f, 3.0f});
  pad.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.3f, 1.0f, 0.45f, 0.45f}, true));
  Object& label = s.create_object("Power_Txt", &zone);
  // 1.6 above the zone's origin is 2.6 above the floor, clear of the top of the trigger.
  label.set_local_position({0, 1.6f, 0});
  label.add<LookAtCamera>();
  auto& canvas = label.add<engine::Canvas>();
  canvas.world_space = true;
  // In canvas units; at a scale of 0.006 the label is 1.44 by 0.3 world units.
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

// The map's shooting targets (each turned to face the start), explosive barrels and gas tanks.
void props_for(Scene& s, Object& parent, const LevelLayout& layout) {
  // The materials made here are shared by all the props of the map, so changing one at run time
  // would change it on each prop that uses it.
  const auto board = engine::make_material({0.92f, 0.9f, 0.85f, 1});
  const auto ring = engine::make_material({0.8f, 0.12f, 0.1f, 1});
  const auto wood = engine::make_material({0.62f, 0.5f, 0.4f, 1});
  wood->texture = engine::surface_texture(engine::Surface::wood);
  const auto black = engine::make_material({0.12f, 0.12f, 0.13f, 1});
  const auto steel = engine::make_material({0.55f, 0.57f, 0.6f, 1});
  // Adds a part that is only seen. It gets no collider, because each prop carries a single box on
  // its parent object, and that parent stays unscaled so the sizes given here are true ones.
  auto look = [&](Object& parent_part, const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m, glm::vec3 at,
                  glm::vec3 size, glm::quat turn = glm::quat(1, 0, 0, 0)) -> Object& {
    Object& o = s.create_object(name, &parent_part);
    o.set_local_position(at);
    o.set_local_rotation(turn);
    o.set_local_scale(size);
    o.add<engine::MeshRenderer>(std::move(mesh), m);
    return o;
  };
  // The cylinder's axis is Y, and a quarter turn about X lays it along Z. The scale applies before
  // the turn, so the thin 0.01 in the middle of a disc's size becomes its depth.
  const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // a disc turned to face -Z
  for (const glm::vec3& at : layout.targets) {
    Object& target = s.create_object("ShootingTarget", &parent);
    target.set_local_position(at);
    // Its face looks along its -Z: turned so that the start sees it.
    const glm::vec3 away(at.x - layout.start.x, 0, at.z - layout.start.z);
    // A target almost on top of the start has no usable direction, so it keeps its default
    // rotation.
    if (glm::length(away) > 0.1f) target.set_local_rotation(engine::look_rotation(away));
    target.set_tag("Target");
    // Covers only the square board, from 0.75 to 1.65 above the ground; the legs, brace and strut
    // lie outside it.
    target.add<engine::Collider>(engine::BoxShape{{0.9f, 0.9f, 0.08f}}).center = {0, 1.2f, 0};
    target.add<props::ShootingTarget>();
    // A stand of two legs and a brace, a round face with rings round the bull.
    for (float side : {-1.0f, 1.0f}) {
      look(target, "Post", engine::meshes::box(), wood, {0.32f * side, 0.55f, 0.04f}, {0.07f, 1.1f, 0.07f},
           glm::angleAxis(glm::radians(-6.0f * side), glm::vec3(0, 0, 1)));
    }
    look(target, "Brace", engine::meshes::box(), wood, {0, 0.62f, 0.06f}, {0.7f, 0.07f, 0.05f});
    // The tilt brings the top forward to the board and puts the foot about 0.55 behind the target,
    // just above the ground.
    look(target, "Strut", engine::meshes::box(), wood, {0, 0.5f, 0.3f}, {0.06f, 1.05f, 0.06f},
         glm::angleAxis(glm::radians(-28.0f), glm::vec3(1, 0, 0)));
    look(target, "Board", engine::meshes::box(), wood, {0, 1.2f, 0.01f}, {0.9f, 0.9f, 0.05f});
    look(target, "Face", engine::meshes::cylinder(), board, {0, 1.2f, -0.025f}, {0.82f, 0.01f, 0.82f}, facing);
    const float rings[] = {0.66f, 0.5f, 0.34f, 0.18f};
    // Each smaller disc lies 0.002 further towards -Z than the one before, or the larger ones
    // would hide it or flicker with it. The colours alternate from red, so the fourth disc, the
    // bull, has the pale colour of the face.
    for (int r = 0; r < 4; ++r) {
      look(target, r == 3 ? "Bull" : "Ring", engine::meshes::cylinder(), r % 2 == 0 ? ring : board,
           {0, 1.2f, -0.031f - 0.002f * static_cast<float>(r)}, {rings[r], 0.01f, rings[r]}, facing);
    }
  }
  // Puts the fire's particle system on the prop itself and returns a Burst that refers to it by
  // handle, so it has to be called once for each prop.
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
    b.volume = mix::kBlast;
    // Runs when the prop blows up, not when the level is built: the position and the weapon number
    // are both read at that moment. It captures nothing and finds the scene through the component
    // it is given. The centre is raised 0.3 above the prop's origin, which for a barrel on flat
    // ground is 0.9 up.
    b.blast = [](engine::Component& prop) {
      game::blast_at(prop.scene(), prop.object().position() + glm::vec3(0, 0.3f, 0),
                     {.radius = 4.5f, .gun_index = game::signals::menucode::Weapon_num});
    };
    return b;
  };
  for (const glm::vec3& at : layout.barrels) {
    Object& barrel = s.create_object("ExplosiveBarrel", &parent);
    // Half the collider's height, so the barrel stands on the layout's point; its parts are placed
    // from the middle of the drum.
    barrel.set_local_position(at + glm::vec3(0, 0.6f, 0));
    barrel.set_tag("ExplosiveBarrel");
    barrel.add<engine::Collider>(engine::BoxShape{{0.8f, 1.2f, 0.8f}});
    // A drum with rolled rims and two hoops, a hazard band and a bung on the lid.
    const auto paint = engine::make_material({0.9f, 0.22f, 0.12f, 1});
    paint->texture = engine::surface_texture(engine::Surface::rust);
    look(barrel, "Drum", engine::meshes::cylinder(), paint, {0, 0, 0}, {0.76f, 1.16f, 0.76f});
    // The outer pair, at 0.57, are the steel rims, and the inner pair are hoops in the drum's
    // paint. At 0.8 wide against the drum's 0.76 they stand out from its side.
    for (float y : {-0.57f, -0.2f, 0.2f, 0.57f}) {
      look(barrel, "Rim", engine::meshes::cylinder(), std::abs(y) > 0.5f ? steel : paint, {0, y, 0}, {0.8f, 0.05f, 0.8f});
    }
    // Only 0.01 wider than the drum, enough to be drawn over its side instead of flickering with
    // it.
    look(barrel, "Band", engine::meshes::cylinder(), engine::make_material({0.95f, 0.8f, 0.15f, 1}), {0, 0.0f, 0},
         {0.77f, 0.16f, 0.77f});
    look(barrel, "Bung", engine::meshes::cylinder(), steel, {0.2f, 0.59f, 0.1f}, {0.1f, 0.04f, 0.1f});
    // The right side of the assignment is evaluated first, so the particle system is on the object
    // before the barrel component is added.
    barrel.add<props::ExplosiveBarrel>().burst = burst_look(barrel);
  }
  for (const glm::vec3& at : layout.gas_tanks) {
    Object& tank = s.create_object("GasTank", &parent);
    // Half the collider's height again, so the tank rests on its point.
    tank.set_local_position(at + glm::vec3(0, 0.5f, 0));
    tank.set_tag("GasTank");
    tank.add<engine::Collider>(engine::BoxShape{{0.5f, 1.0f, 0.5f}});
    // A bottle with a collar, a valve and its wheel, and a warning band.
    const auto yellow = engine::make_material({0.95f, 0.78f, 0.15f, 1});
    look(tank, "Bottle", engine::meshes::capsule(), yellow, {0, -0.05f, 0}, {0.46f, 0.42f, 0.46f});
    look(tank, "Band", engine::meshes::cylinder(), engine::make_material({0.15f, 0.35f, 0.7f, 1}), {0, 0.05f, 0},
         {0.47f, 0.1f, 0.47f});
    look(tank, "Collar", engine::meshes::cylinder(), steel, {0, 0.42f, 0}, {0.2f, 0.08f, 0.2f});
    look(tank, "Valve", engine::meshes::cylinder(), steel, {0, 0.5f, 0}, {0.08f, 0.14f, 0.08f});
    // Turned to lie along X and shifted sideways, so it sticks out of one side of the valve.
    look(tank, "Outlet", engine::meshes::cylinder(), steel, {0.07f, 0.5f, 0}, {0.05f, 0.1f, 0.05f},
         glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    look(tank, "Wheel", engine::meshes::cylinder(), black, {0, 0.59f, 0}, {0.16f, 0.025f, 0.16f});
    tank.add<props::GasTank>().burst = burst_look(tank);
  }
}

}  // namespace

// The scene owns what is made here, and the caller gets a reference to the root, which is still
// inactive. The wiring supplies the player rigs for the start and the wave text for the spawner.
// The wave and creature counts use the full level number, so a level that reuses a theme is still
// harder.
Object& build_level_variant(Scene& s, int level, const VariantWiring& wiring) {
  const Theme& theme = kThemes[level % kLevelVariantCount];
  const Look& look = kLooks[level % kLevelVariantCount];
  Object& root = s.create_object("Level " + std::to_string(level) + " - " + theme.name);
  root.set_active(false);  // the level flow manager activates the chosen one
  root.add<LevelAtmosphere>(LevelAtmosphere::Settings{look.zenith, theme.sky, look.cloud_cover, look.cloud, theme.fog,
                                                      theme.ambient, theme.fog_end, look.exposure, look.saturation,
                                                      look.tint});
  root.add<LevelNavigation>();
  // Must equal what the spawner can bring out, its waves times the length of its creature list. A
  // higher number could not be reached by kills from the waves.
  root.add<Cleared>().finalcount = kill_target(level);

  // The level's music, started with the variant; from level 4 on (the boss levels) it drives.
  Object& music = s.create_object("Music", &root);
  auto& loop = music.add<engine::AudioSource>();
  loop.loop = true;
  loop.volume = mix::kMusic;
  loop.ducked = true;  // it gives way under a blast
  auto& mood = music.add<MoodMusic>();
  mood.source = engine::Handle<engine::AudioSource>(loop);
  mood.mood = level >= kFirstBruteLevel ? engine::synth::Mood::boss : engine::synth::Mood::level;

  Object& sun = s.create_object("Sun", &root);
  sun.set_local_rotation(engine::look_rotation(theme.sun_direction));
  auto& light = sun.add<engine::Light>();
  light.kind = engine::Light::Kind::directional;
  light.color = theme.sun_color;

  // The tint is weakened a second time, so only about 12% of the theme's colour reaches the
  // ground: red canyon's {0.62, 0.32, 0.20} ends near {1, 0.94, 0.92}. At 0.22 repeats per unit
  // the picture spans about 4.5 units.
  const auto ground = surface(look.ground, glm::mix(glm::vec4(1), tint_of(theme.ground_a), 0.4f), 0.22f);
  // One unit thick and centred at -0.5, which puts its top at height 0, the level the rest is
  // placed from.
  solid(s, root, "Ground", {0, -0.5f, 0}, {64, 1, 64}, ground, "floor");
  // The land beyond the boundary: it only shows, so that no edge of the world shows over a low wall.
  Object& land = s.create_object("Land", &root);
  // Its top is 0.02 below the ground's, so the two do not flicker where they overlap. It has no
  // collider, so nothing can stand on it.
  land.set_local_position({0, -0.52f, 0});
  land.set_local_scale({400, 1, 400});
  land.add<engine::MeshRenderer>(engine::meshes::box(), ground);
  // Filled by position: structure, accent, patch and crate, then the tag for the patches.
  const LayoutMaterials materials{surface(look.structure, tint_of(theme.structure), 0.3f),
                                  surface(look.accent, tint_of(theme.accent), 0.4f), surface(look.patch, glm::vec4(1), 0.3f),
                                  surface(look.crate, glm::vec4(1), 0.0f),  // the crate's own faces: one picture each
                                  theme.ground_tag_extra};
  // Has to come before the start, the spawn points, the props and the healing zones, since their
  // places are all read from the result.
  const LevelLayout layout = build_level_layout(s, root, level, materials);
  Object& spawn = s.create_object("PlayerStart", &root);
  // Raised 1 above the layout's point, which is at floor height.
  spawn.set_local_position(layout.start + glm::vec3(0, 1.0f, 0));
  spawn.set_local_rotation(glm::angleAxis(glm::radians(layout.start_yaw_degrees), glm::vec3(0, 1, 0)));
  spawn.add<intensitae>().player = wiring.rigs;

  // The creatures: from level 4 on, the waves bring brutes too.
  auto& spawner = root.add<WaveEnemyss>();
  spawner.Totalwave = waves_of(level);
  spawner.wave = wiring.wave_text;
  const CreatureTemplates& kinds = creature_templates();
  // The brute is tested first, so it takes a slot that is also odd. Level 4 gets walker, runner,
  // brute, runner; level 8 gets the same four, then a walker, and a brute in slot 5. Level 3 gets
  // walker, runner, walker.
  for (int i = 0; i < creatures_per_wave(level); ++i) {
    spawner.enemy.push_back(level >= kFirstBruteLevel && i % 3 == 2 ? kinds.brute
                            : i % 2 == 1                            ? kinds.runner
                                                                    : kinds.walker);
  }
  for (const glm::vec3& at : layout.spawns) {
    Object& point = s.create_object("SpawnPoint", &root);
    point.set_local_position(at);
    // The direction needs some length, so a layout must not put a spawn point exactly on the
    // start.
    point.set_local_rotation(engine::look_rotation(layout.start - at));  // facing the player's start
    spawner.spawnPoint.push_back(point.handle());
  }
  props_for(s, root, layout);
  for (const glm::vec3& at : layout.healing_zones) healing_zone(s, root, at);
  s.create_object("NavigationBake", &root).add<LevelNavigationBake>();  // last: see LevelNavigationBake
  return root;
}

}  // namespace game
