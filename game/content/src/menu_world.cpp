// The 3D part of the menu scene: a level map seen from a slowly circling camera, and the
// shop's stage with one turning model per weapon.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/models/creature_model.hpp"
#include "game/content/weapon_content.hpp"
#include "game/BurnSteadily.hpp"
#include "game/MenuOrbitCamera.hpp"
#include "game/TurnSlowly.hpp"
#include "game/saved_progress.hpp"
#include "menu_parts.hpp"
#include "game/models/weapon_model.hpp"

namespace game {
namespace {

using engine::Object;
using engine::Scene;

// Puts one mesh under the parent. The position is the centre and the size the full extent: the
// ground at y -0.5 with height 1 has its top at 0, the level the rest of the yard stands on. The
// returned object lets a caller change what is not a parameter, such as the renderer's layer.
Object& block(Scene& s, Object& parent, const char* name, glm::vec3 at, glm::vec3 size, const engine::MaterialPtr& m,
              engine::MeshPtr mesh = engine::meshes::box()) {
  Object& o = s.create_object(name, &parent);
  o.set_local_position(at);
  o.set_local_scale(size);
  o.add<engine::MeshRenderer>(std::move(mesh), m);
  return o;
}

// The weapon as the player holds it in a level (the rig's own model), laid along +Z about its
// middle.
void weapon_model(Scene& s, Object& root, int weapon) {
  const WeaponSpec& look = weapon_spec(weapon);
  Object& model = s.create_object("Model", &root);
  if (look.weapon_class == WeaponClass::rocket_launcher) {
    // Multiplying by (0, 1, 0) keeps only the mouth's height, so the launcher is lowered until its
    // tube, not the model's origin, lies at the display's height; the last vector lifts it by 0.02
    // again.
    model.set_local_position(glm::vec3(0.0f, 0.0f, -0.2f) - weapon_layout(weapon).mouth * glm::vec3(0, 1, 0) +
                             glm::vec3(0.0f, 0.02f, 0.0f));
  } else {
    // A barrel of length 1 moves the model back by 0.1 + 0.3 = 0.4.
    model.set_local_position({0.0f, 0.0f, -0.1f - look.barrel_length * 0.3f});  // the long barrel over the turn
  }
  const WeaponModelParts parts = build_weapon_model(model, weapon, engine::kLayerWeapon);
  // A model may come without a silencer part; where there is one, the weapon's spec decides
  // whether it is drawn.
  if (parts.silencer != nullptr) parts.silencer->set_enabled(look.silencer);
}

}  // namespace

// Sets the scene's sky, fog and ambient light, adds the orbiting main camera, then builds the
// yard. All scenery, the sun and the fire included, hangs under MenuMap, while the camera stays
// outside it and is not affected when that object is moved or hidden.
void build_menu_background(Scene& s) {
  auto& world = engine::RenderWorld::in(s);
  world.sky_color = {0.86f, 0.52f, 0.36f};
  world.fog_color = {0.70f, 0.47f, 0.40f};
  world.ambient = {0.36f, 0.30f, 0.32f};
  world.fog_start = 25.0f;
  world.fog_end = 120.0f;

  Object& eye = s.create_object("Main Camera");
  auto& camera = eye.add<engine::Camera>();
  camera.main = true;
  camera.field_of_view = 50.0f;
  eye.add<MenuOrbitCamera>();

  Object& map = s.create_object("MenuMap");
  Object& sun = s.create_object("Sun", &map);
  sun.set_local_rotation(engine::look_rotation({-0.7f, -0.55f, 0.3f}));
  auto& light = sun.add<engine::Light>();
  light.kind = engine::Light::Kind::directional;
  light.color = {1.0f, 0.7f, 0.48f};

  auto ground = engine::make_material({1, 1, 1, 1});
  ground->texture = engine::checker_texture(256, 32, {0.40f, 0.36f, 0.28f, 1}, {0.37f, 0.33f, 0.26f, 1});
  block(s, map, "Ground", {0, -0.5f, 0}, {220, 1, 220}, ground);
  const auto wall = engine::make_material({0.45f, 0.40f, 0.36f, 1});
  const auto brick = engine::make_material({0.55f, 0.30f, 0.22f, 1});
  const auto crate = engine::make_material({0.52f, 0.38f, 0.22f, 1});
  const auto metal = engine::make_material({0.38f, 0.42f, 0.46f, 1});
  const auto red = engine::make_material({0.72f, 0.14f, 0.08f, 1});
  const auto trunk = engine::make_material({0.30f, 0.22f, 0.15f, 1});
  const auto leaves = engine::make_material({0.22f, 0.32f, 0.18f, 1});
  // The level's boundary walls and a few buildings.
  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 run along X at z -32 and 32; sides 2 and 3 run along Z at x -32 and 32. The
    // parity of side picks the sign.
    const bool x_wall = side < 2;
    const float d = side % 2 == 0 ? -32.0f : 32.0f;
    block(s, map, "Wall", x_wall ? glm::vec3(0, 1.5f, d) : glm::vec3(d, 1.5f, 0),
          x_wall ? glm::vec3(64, 3, 1) : glm::vec3(1, 3, 64), wall);
  }
  // x and z place the house; w both adds to its height and, when it is 1, selects brick. {13, 0,
  // -15, 1} gives a brick house 5 high, centred at y 2.5, with its roof centred at 5.4.
  const glm::vec4 houses[] = {{-14, 0, 12, 0}, {13, 0, -15, 1}, {18, 0, 14, 2}, {-20, 0, -12, 3}};
  for (const glm::vec4& h : houses) {
    const float tall = 4.0f + h.w;
    block(s, map, "House", {h.x, tall * 0.5f, h.z}, {7, tall, 6}, h.w == 1 ? brick : wall);
    block(s, map, "Roof", {h.x, tall + 0.4f, h.z}, {7.6f, 0.8f, 6.6f}, metal);
    // The house is 6 deep, so its front face lies at h.z + 3. The door's centre 0.02 beyond that
    // makes it stand out by 0.07, which keeps the two faces from coinciding and flickering.
    block(s, map, "Door", {h.x, 1.1f, h.z + 3.02f}, {1.2f, 2.2f, 0.1f}, trunk);
  }
  // A watchtower in the middle, crates, barrels and trees.
  for (float x : {-1.4f, 1.4f}) {
    for (float z : {-1.4f, 1.4f}) block(s, map, "TowerLeg", {x, 3.0f, z}, {0.3f, 6.0f, 0.3f}, trunk);
  }
  block(s, map, "TowerDeck", {0, 6.2f, 0}, {3.6f, 0.3f, 3.6f}, crate);
  block(s, map, "TowerRoof", {0, 8.2f, 0}, {4.0f, 0.25f, 4.0f}, metal);
  // The third crate rests on the first two: with an edge of 1.2 and a centre at 0.6 they end at
  // 1.2, and its centre at 1.8 puts its underside exactly there.
  const glm::vec3 crates[] = {{5, 0.6f, 4},  {6.3f, 0.6f, 4.4f}, {5.6f, 1.8f, 4.2f}, {-6, 0.6f, -4},
                              {-8, 0.6f, 6}, {9, 0.6f, -6},      {-3, 0.6f, 10}};
  for (const glm::vec3& c : crates) block(s, map, "Crate", c, glm::vec3(1.2f), crate);
  const glm::vec3 barrels[] = {{3, 0.6f, -6}, {3.9f, 0.6f, -6.4f}, {-10, 0.6f, 2}, {11, 0.6f, 8}};
  for (const glm::vec3& b : barrels) block(s, map, "Barrel", b, {0.8f, 1.2f, 0.8f}, red, engine::meshes::cylinder());
  for (int i = 0; i < 14; ++i) {
    // About 137.5 degrees per tree, the golden angle, so neighbours in the sequence land far
    // apart. The radius cycles through 22, 24.2, 26.4 and 28.6, which stays inside the walls at
    // 32.
    const float a = static_cast<float>(i) * 2.39996f;  // scattered round the edge
    const float r = 22.0f + static_cast<float>(i % 4) * 2.2f;
    const glm::vec3 at(std::sin(a) * r, 0, std::cos(a) * r);
    block(s, map, "Trunk", at + glm::vec3(0, 1.6f, 0), {0.35f, 3.2f, 0.35f}, trunk, engine::meshes::cylinder());
    block(s, map, "Leaves", at + glm::vec3(0, 4.0f, 0), glm::vec3(2.6f + 0.3f * static_cast<float>(i % 3)), leaves,
          engine::meshes::sphere());
  }
  // Creatures standing about the yard.
  const glm::vec4 creatures[] = {{-4, 0, 6, 200}, {7, 0, -2, 140}, {-9, 0, -7, 30}, {2, 0, 13, 250}, {12, 0, 3, 90}};
  for (std::size_t i = 0; i < std::size(creatures); ++i) {
    const glm::vec4& c = creatures[i];
    Object& root = s.create_object("Creature", &map);
    root.set_local_position({c.x, c.y, c.z});
    // w is the heading in degrees about the vertical axis.
    root.set_local_rotation(glm::angleAxis(glm::radians(c.w), glm::vec3(0, 1, 0)));
    CreatureLook look;
    // Creatures 1 and 3 get the blue-grey clothes, and 3 is also the large one.
    if (i % 2 == 1) look.clothes = {0.22f, 0.26f, 0.34f, 1};
    if (i == 3) look.scale = 1.35f;
    build_creature_model(root, look);
  }
  // A fire burning by the tower, for some life in the picture.
  Object& fire = s.create_object("Campfire", &map);
  fire.set_local_position({-2.5f, 0.2f, 3.5f});
  auto& flames = fire.add<engine::ParticleSystem>();
  flames.color = {1.0f, 0.7f, 0.25f, 1};
  flames.end_color = {0.6f, 0.1f, 0.05f, 0};
  flames.additive = true;
  flames.size = 0.5f;
  flames.end_size = 0.1f;
  flames.speed = 1.4f;
  flames.spread = 0.3f;
  flames.gravity = -1.5f;
  flames.lifetime = 0.9f;
  // Turns the emitter's forward axis straight up. The second vector is needed because a vertical
  // up vector would be parallel to forward and leave the roll undefined.
  fire.set_local_rotation(engine::look_rotation({0, 1, 0}, {0, 0, 1}));
  fire.add<BurnSteadily>();
  auto& glow = fire.add<engine::Light>();
  glow.color = {1.0f, 0.6f, 0.3f};
  glow.intensity = 2.5f;
  glow.range = 9.0f;
}

namespace {

// How far the display's model reaches from its centre, however it turns (and tilts a little).
ShopStageFit::Reach turning_reach(const Object& display) {
  ShopStageFit::Reach reach;
  const glm::vec3 centre = display.position();
  // Walks the whole subtree with a stack of its own, so nested parts count too. The visiting order
  // is free, as only maxima are kept. The result also covers disabled renderers, since only the
  // presence of a mesh is tested.
  std::vector<const Object*> open{&display};
  while (!open.empty()) {
    const Object* o = open.back();
    open.pop_back();
    for (std::size_t i = 0; i < o->child_count(); ++i) open.push_back(&o->child(i));
    const auto* r = o->get<engine::MeshRenderer>();
    // The children are already on the stack here, so skipping an object without a mesh does not
    // lose what hangs below it.
    if (r == nullptr || !r->mesh) continue;
    const engine::BoundingSphere b = engine::world_bounds(engine::bounds_of(*r->mesh), o->world_matrix());
    const glm::vec3 d = b.centre - centre;
    // A turn about the vertical axis sweeps a part round a circle, so its horizontal distance plus
    // its radius is the farthest it gets to any side. An offset of 0.3 in x and 0.4 in z with
    // radius 0.1 reaches 0.6.
    reach.sideways = std::max(reach.sideways, std::sqrt(d.x * d.x + d.z * d.z) + b.radius);
    reach.vertical = std::max(reach.vertical, std::abs(d.y) + b.radius);
  }
  // A tilt lifts the outer end by up to the sideways reach times the sine of the angle. This has
  // to follow the loop, when the sideways reach is final.
  reach.vertical += reach.sideways * std::sin(glm::radians(TurnSlowly::kTiltDegrees));
  return reach;
}

// A studio wall behind the turning model, lit from the front and glowing behind the weapon, so
// that a dark or a bright weapon reads against it whichever way it faces; a plinth under it.
void build_backdrop(Scene& s, Object& root) {
  const auto wall_material = engine::make_material({0.30f, 0.34f, 0.42f, 1});
  Object& wall = block(s, root, "Backdrop", {0, 0, 3.5f}, {40, 24, 0.1f}, wall_material);
  // The shop camera draws the weapon layer alone, so the wall would be invisible to it on the
  // default layer; the plinth below needs the same.
  wall.get<engine::MeshRenderer>()->layer = engine::kLayerWeapon;
  // The halo: a soft light close to the wall, behind the weapon.
  Object& halo = s.create_object("BackdropGlow", &root);
  halo.set_local_position({0, 0.3f, 2.6f});
  auto& glow = halo.add<engine::Light>();
  glow.color = {0.75f, 0.85f, 1.0f};
  glow.intensity = 3.0f;
  glow.range = 4.0f;
  const auto plinth_material = engine::make_material({0.16f, 0.17f, 0.20f, 1});
  Object& plinth = block(s, root, "Plinth", {0, -0.42f, 0}, {1.5f, 0.06f, 1.5f}, plinth_material,
                         engine::meshes::cylinder());
  plinth.get<engine::MeshRenderer>()->layer = engine::kLayerWeapon;
}

}  // namespace

// Builds every weapon's display up front, so that switching weapons is a matter of activating
// another object. The returned displays are in weapon order.
WeaponStage build_weapon_stage(Scene& s) {
  WeaponStage out;
  // Far above the map: only the stage camera sees the weapon layer.
  Object& root = s.create_object("WeaponStage");
  root.set_local_position({0, 60, 0});
  Object& eye = s.create_object("ShopCamera", &root);
  eye.set_local_position({0, 0.1f, -1.9f});
  auto& camera = eye.add<engine::Camera>();
  camera.depth = 1;
  // Keeps the colours already drawn and clears depth alone, so the stage is laid over the earlier
  // picture.
  camera.clear_depth_only = true;
  camera.layer_mask = engine::kLayerWeapon;
  camera.field_of_view = 40.0f;
  camera.near_plane = 0.05f;
  Object& lamp = s.create_object("ShopLamp", &root);
  lamp.set_local_position({0.6f, 0.8f, -1.2f});
  auto& light = lamp.add<engine::Light>();
  light.color = {1.0f, 0.92f, 0.8f};
  light.intensity = 2.2f;
  light.range = 6.0f;
  build_backdrop(s, root);
  auto& fit = eye.add<ShopStageFit>();
  for (int weapon = 0; weapon < keys::kWeaponCount; ++weapon) {
    Object& display = s.create_object("WeaponDisplay" + std::to_string(weapon), &root);
    display.set_local_position({0, 0.12f, 0});
    display.add<TurnSlowly>();
    weapon_model(s, display, weapon);
    // Measured once the model is in place, because the walk needs its meshes. One entry is pushed
    // per pass, so reaches[i] belongs to displays[i].
    fit.reaches.push_back(turning_reach(display));
    // Weapon 0 starts visible and the rest hidden, so two models never overlap at the shared
    // position.
    display.set_active(weapon == 0);
    out.displays.push_back(display.handle());
  }
  // Taken after the loop, when the list is complete; an earlier copy would hold fewer displays
  // than reaches.
  fit.displays = out.displays;
  out.fit = engine::Handle<ShopStageFit>(fit);
  out.root = root.handle();
  return out;
}

}  // namespace game
