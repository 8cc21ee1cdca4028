#include "level_layouts.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/surface_textures.hpp"
#include "packages/minimap.hpp"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::Object;
using engine::Surface;

constexpr float kHalfMap = 32.0f;    // the ground runs from -32 to 32 on both axes [Units: wu]
constexpr float kWallHeight = 3.0f;  // what the boundary stops, whatever it shows [Units: wu]

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

MaterialPtr textured(Surface kind, glm::vec4 color, float repeats_per_unit) {
  auto m = engine::make_material(color);
  m->texture = engine::surface_texture(kind);
  m->world_uv = repeats_per_unit;
  return m;
}

MaterialPtr glowing(glm::vec4 color, float emission) {
  auto m = engine::make_material(color);
  m->emission = emission;
  return m;
}

// A point `distance` from `from` in the direction `degrees` about Y (0 along +Z).
glm::vec3 toward(glm::vec3 from, float degrees, float distance) {
  const float r = glm::radians(degrees);
  return from + glm::vec3(std::sin(r), 0, std::cos(r)) * distance;
}

// Where the waves of the early levels come from, as (direction off the first view, distance):
// the far side and the flanks, most just inside the creatures' 26-unit chase radius so that a
// wave comes at a player at once, the farthest a little outside, met on the way.
constexpr glm::vec2 kNearFan[] = {{-41.6f, 24}, {0, 24}, {41.6f, 24}, {-64.5f, 23.3f}, {64.5f, 23.3f}, {0, 28}};
// From level 4 on, the brutes come from the far side: the length of the map to thin them out.
constexpr glm::vec2 kFarFan[] = {{-27.6f, 51.9f}, {0, 48}, {27.6f, 51.9f}, {-45, 36.8f}, {45, 36.8f}, {0, 32}};

template <std::size_t N>
std::vector<glm::vec3> fan(const LevelLayout& l, const glm::vec2 (&points)[N]) {
  std::vector<glm::vec3> out;
  for (const glm::vec2& p : points) out.push_back(toward(l.start, l.start_yaw_degrees + p.x, p.y));
  return out;
}

// The builder of one map's pieces: solids stand on the ground and block (the navigation mesh
// is baked from them), decorations only show.
class Kit {
 public:
  Kit(engine::Scene& s, Object& root, const LayoutMaterials& m) : s_(s), root_(root), m_(m) {}

  const LayoutMaterials& m() const { return m_; }
  MaterialPtr dark = engine::make_material({0.10f, 0.10f, 0.11f, 1});
  MaterialPtr steel = textured(Surface::metal, {0.78f, 0.80f, 0.84f, 1}, 0.5f);
  MaterialPtr wood = textured(Surface::wood, {0.80f, 0.66f, 0.52f, 1}, 0.5f);
  MaterialPtr rust = textured(Surface::rust, {1, 1, 1, 1}, 0.4f);
  MaterialPtr plaster = textured(Surface::concrete, {1.0f, 0.94f, 0.84f, 1}, 0.3f);
  MaterialPtr slate = textured(Surface::concrete, {0.42f, 0.40f, 0.44f, 1}, 0.5f);
  MaterialPtr leaves = engine::make_material({0.24f, 0.42f, 0.20f, 1});
  MaterialPtr pine = engine::make_material({0.12f, 0.28f, 0.18f, 1});
  MaterialPtr bark = textured(Surface::wood, {0.45f, 0.33f, 0.24f, 1}, 0.8f);
  MaterialPtr snow = textured(Surface::snow, {1, 1, 1, 1}, 0.3f);
  MaterialPtr lit_window = glowing({1.0f, 0.78f, 0.42f, 1}, 1.6f);

  // A copy of `m` in another colour (containers, boxcars, tents).
  static MaterialPtr recolored(const MaterialPtr& m, glm::vec4 color) {
    auto c = std::make_shared<engine::Material>(*m);
    c->color = color;
    return c;
  }

  Object& decor(const char* name, engine::MeshPtr mesh, glm::vec3 at, glm::vec3 size, const MaterialPtr& m,
                glm::quat turn = glm::quat(1, 0, 0, 0), Object* parent = nullptr) {
    Object& o = s_.create_object(name, parent != nullptr ? parent : &root_);
    o.set_local_position(at);
    o.set_local_rotation(turn);
    o.set_local_scale(size);
    o.add<engine::MeshRenderer>(std::move(mesh), m);
    return o;
  }

  // A solid shape standing `lift` above the ground at `at`, turned `degrees` about Y; its
  // collider is the box `hull` times its size (smaller than 1 for round shapes).
  Object& solid(const char* name, glm::vec2 at, glm::vec3 size, const MaterialPtr& m, float degrees = 0,
                engine::MeshPtr mesh = engine::meshes::box(), glm::vec3 hull = glm::vec3(1), float lift = 0,
                const char* tag = "") {
    Object& o = decor(name, std::move(mesh), {at.x, lift + size.y * 0.5f, at.y}, size, m, yaw(degrees));
    o.add<engine::Collider>(engine::BoxShape{hull});
    if (tag[0] != '\0') o.set_tag(tag);
    if (size.y >= 0.9f && tag[0] == '\0') o.add<minimap::Wall>();
    return o;
  }
  Object& block(const char* name, glm::vec2 at, glm::vec3 size, const MaterialPtr& m, float degrees = 0) {
    return solid(name, at, size, m, degrees);
  }
  Object& column(const char* name, glm::vec2 at, float diameter, float height, const MaterialPtr& m) {
    return solid(name, at, {diameter, height, diameter}, m, 0, engine::meshes::cylinder(), glm::vec3(0.85f, 1, 0.85f));
  }
  // A rounded rock or pile: the collider keeps inside the curve.
  Object& rock(glm::vec2 at, glm::vec3 size, float degrees, const MaterialPtr& m) {
    return solid("Rock", at, size, m, degrees, engine::meshes::low_sphere(), glm::vec3(0.72f, 0.8f, 0.72f), -size.y * 0.3f);
  }

  // The boundary the creatures and the player cannot leave through: it shows `shown` units
  // high and stops at kWallHeight whatever it shows.
  void boundary(const MaterialPtr& m, float shown) {
    for (int side = 0; side < 4; ++side) {
      const float along = side < 2 ? 0.0f : (side == 2 ? -kHalfMap : kHalfMap);
      const float across = side < 2 ? (side == 0 ? -kHalfMap : kHalfMap) : 0.0f;
      const glm::vec3 size = side < 2 ? glm::vec3(64, shown, 1) : glm::vec3(1, shown, 64);
      Object& wall = decor("Boundary", engine::meshes::box(), {along, shown * 0.5f, across}, size, m);
      const float stop = std::max(kWallHeight, shown) / shown;
      wall.add<engine::Collider>(engine::BoxShape{{1, stop, 1}}).center = {0, (stop - 1.0f) * 0.5f, 0};
      wall.add<minimap::Wall>();
    }
  }

  // A house: walls with a door and windows on its front (its local -Z), and a pitched roof
  // whose ridge runs along its width (a box turned 45 degrees, its lower half in the walls).
  Object& house(glm::vec2 at, glm::vec3 size, float degrees, const MaterialPtr& walls, const MaterialPtr& roof,
                const MaterialPtr& windows, bool pitched = true) {
    Object& h = s_.create_object("House", &root_);
    h.set_local_position({at.x, 0, at.y});
    h.set_local_rotation(yaw(degrees));
    Object& body = decor("Walls", engine::meshes::box(), {0, size.y * 0.5f, 0}, size, walls, glm::quat(1, 0, 0, 0), &h);
    body.add<engine::Collider>(engine::BoxShape{});
    body.add<minimap::Wall>();
    if (pitched) {
      const float a = size.z / std::sqrt(2.0f) + 0.35f;
      decor("Roof", engine::meshes::box(), {0, size.y, 0}, {size.x + 0.5f, a, a}, roof,
            glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), &h);
    } else {
      decor("Roof", engine::meshes::box(), {0, size.y + 0.15f, 0}, {size.x + 0.4f, 0.3f, size.z + 0.4f}, roof,
            glm::quat(1, 0, 0, 0), &h);
    }
    const float front = -size.z * 0.5f - 0.03f;
    decor("Door", engine::meshes::box(), {0, 1.05f, front}, {1.2f, 2.1f, 0.08f}, dark, glm::quat(1, 0, 0, 0), &h);
    const int across = std::max(1, static_cast<int>(size.x / 3.2f));
    for (int i = 0; i < across; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(across) - size.x * 0.5f;
      if (std::abs(x) < 1.2f) continue;  // the door's place
      for (float z : {front, -front}) {
        decor("Window", engine::meshes::box(), {x, std::min(size.y - 1.0f, 2.2f), z}, {1.0f, 1.1f, 0.08f}, windows,
              glm::quat(1, 0, 0, 0), &h);
      }
    }
    return h;
  }

  // Crates in a row, metal-faced (bullets spark, the player stands on them).
  void crates(glm::vec2 at, int count, float degrees = 0) {
    const glm::quat turn = yaw(degrees);
    for (int k = 0; k < count; ++k) {
      const float c = 1.1f + 0.15f * static_cast<float>(k % 3);
      const glm::vec3 off = turn * glm::vec3(static_cast<float>(k) * 1.5f, 0, 0.3f * static_cast<float>(k % 2));
      solid("Crate", at + glm::vec2(off.x, off.z), {c, c, c}, m_.crate, degrees, engine::meshes::box(), glm::vec3(1), 0,
            "Metal");
    }
  }
  // A patch of the level's second surface, flush with the ground.
  void patch(glm::vec2 at, glm::vec2 size, float degrees = 0) {
    Object& o = decor(m_.patch_tag, engine::meshes::box(), {at.x, 0.02f, at.y}, {size.x, 0.06f, size.y}, m_.patch,
                      yaw(degrees));
    o.add<engine::Collider>(engine::BoxShape{});
    o.set_tag(m_.patch_tag);
  }
  // A flat strip of colour on the ground: tracks, roads, water. It only shows.
  void strip(glm::vec2 at, glm::vec2 size, const MaterialPtr& m, float height = 0.05f, float degrees = 0) {
    decor("Strip", engine::meshes::box(), {at.x, height * 0.5f, at.y}, {size.x, height, size.y}, m, yaw(degrees));
  }
  void tree(glm::vec2 at, float height) {
    column("Tree", at, 0.5f, height * 0.55f, bark);
    decor("Crown", engine::meshes::low_sphere(), {at.x, height * 0.7f, at.y}, glm::vec3(height * 0.55f), leaves);
    decor("Crown", engine::meshes::low_sphere(), {at.x + 0.5f, height * 0.9f, at.y - 0.3f}, glm::vec3(height * 0.38f),
          leaves);
  }
  void fir(glm::vec2 at, float height, bool snowy) {
    column("Tree", at, 0.45f, height * 0.3f, bark);
    for (int i = 0; i < 3; ++i) {
      const float f = static_cast<float>(i);
      const float w = height * (0.5f - 0.13f * f);
      decor("Boughs", engine::meshes::low_sphere(), {at.x, height * (0.35f + 0.2f * f), at.y}, {w, height * 0.3f, w}, pine);
      if (snowy)
        decor("Snow", engine::meshes::low_sphere(), {at.x, height * (0.43f + 0.2f * f), at.y},
              {w * 0.7f, height * 0.12f, w * 0.7f}, snow);
    }
  }
  // A lamp on a post, lighting the ground round it.
  void lamp(glm::vec2 at, float height, glm::vec3 color, float range) {
    column("LampPost", at, 0.22f, height, dark);
    Object& head = decor("Lamp", engine::meshes::low_sphere(), {at.x, height + 0.15f, at.y}, glm::vec3(0.55f),
                         glowing({color, 1}, 3.0f));
    auto& light = head.add<engine::Light>();
    light.kind = engine::Light::Kind::point;
    light.color = color;
    light.intensity = 1.6f;
    light.range = range;
  }

 private:
  engine::Scene& s_;
  Object& root_;
  const LayoutMaterials& m_;
};

// 0: the farm. A red barn and its silo, the farmhouse, crop rows, hay bales and a fence line;
// the shooting targets of the practice range stand in front of the player.
LevelLayout farm(Kit& k) {
  LevelLayout l;
  l.start = {0, 0, -22};
  l.start_yaw_degrees = 0;
  l.spawns = {{-16, 0, -4}, {0, 0, 2}, {16, 0, -4}, {-21, 0, -12}, {21, 0, -12}, {0, 0, 6}};
  l.healing_zones = {{-14, 0, -12}, {14, 0, 6}};
  l.targets = {{-6, 0, -8}, {6, 0, -8}};
  l.barrels = {{-10, 0, -2}, {10, 0, -2}};
  l.gas_tanks = {{4, 0, -14}};
  k.boundary(k.m().accent, 1.4f);  // a plank fence; the country goes on behind it
  const MaterialPtr barn_red = Kit::recolored(k.m().structure, {0.95f, 0.55f, 0.48f, 1});
  k.house({-17, 18}, {11, 6, 9}, 0, barn_red, k.slate, k.dark);
  k.decor("BarnDoor", engine::meshes::box(), {-17, 2.0f, 13.45f}, {3.6f, 4.0f, 0.1f}, k.wood);
  k.column("Silo", {-27, 25}, 5, 12, k.steel);
  k.decor("SiloCap", engine::meshes::low_sphere(), {-27, 12, 25}, {5, 3, 5}, k.steel);
  k.house({24, 12}, {8, 4.5f, 6}, 90, k.plaster, k.m().accent, k.dark);
  // Crop rows on both sides, hay bales lying about, a stretch of fence.
  for (int i = 0; i < 4; ++i) k.patch({-29.0f + 2.2f * static_cast<float>(i), -2}, {1.3f, 20});
  for (int i = 0; i < 4; ++i) k.patch({21.0f + 2.2f * static_cast<float>(i), -24}, {1.3f, 12});
  const MaterialPtr hay = engine::make_material({0.86f, 0.72f, 0.36f, 1});
  const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  for (glm::vec3 at :
       {glm::vec3(-13, 0.8f, -5), glm::vec3(-11, 0.8f, -5.5f), glm::vec3(12, 0.8f, -15), glm::vec3(-6, 0.8f, 20)}) {
    Object& bale = k.decor("HayBale", engine::meshes::cylinder(), at, {1.6f, 1.9f, 1.6f}, hay, lying);
    bale.add<engine::Collider>(engine::BoxShape{{0.9f, 1.0f, 0.9f}});
  }
  k.block("Fence", {-5, 13}, {8, 1.1f, 0.25f}, k.m().accent);
  k.block("Fence", {26, 4}, {0.25f, 1.1f, 6}, k.m().accent);
  // A tractor by the barn.
  k.block("Tractor", {-8, 22}, {2.0f, 1.6f, 3.0f}, Kit::recolored(k.rust, {0.35f, 0.6f, 0.3f, 1}));
  k.decor("Cab", engine::meshes::box(), {-8, 2.3f, 22.6f}, {1.6f, 1.2f, 1.4f}, k.dark);
  for (float z : {21.0f, 23.2f}) {
    k.decor("Wheel", engine::meshes::cylinder(), {-8, 0.7f, z}, {1.4f, 2.3f, 1.4f}, k.dark, lying);
  }
  k.crates({25, 24}, 3, 90);
  for (glm::vec2 at : {glm::vec2(-29, -29), glm::vec2(-25, -30), glm::vec2(29, -29), glm::vec2(-2, 29), glm::vec2(8, 28),
                       glm::vec2(14, 29), glm::vec2(29, 28), glm::vec2(-29, 10)}) {
    k.tree(at, 6.5f);
  }
  return l;
}

// 1: the quarry. Stepped rock faces close the far corner, a crusher feeds its gravel pile over
// a conveyor, an excavator stands idle; boulders lie about as cover. The player starts in the
// south-west corner by the site hut and looks up the pit.
LevelLayout quarry(Kit& k) {
  LevelLayout l;
  l.start = {-22, 0, -20};
  l.start_yaw_degrees = 45;
  l.spawns = fan(l, kNearFan);
  l.healing_zones = {{-27, 0, -8}, {-4, 0, -16}};
  l.targets = {{-14, 0, -28}};
  l.barrels = {{-28, 0, -20}, {-28.5f, 0, -18.5f}};
  l.gas_tanks = {{8, 0, -10}};
  const MaterialPtr stone = k.m().structure;
  k.boundary(stone, 3.5f);
  k.block("Ledge", {0, 27.5f}, {63, 4, 8}, stone);
  k.block("Ledge", {0, 30.5f}, {63, 8, 2}, stone);
  k.block("Ledge", {27.5f, 0}, {8, 4, 63}, stone);
  k.block("Ledge", {30.5f, 0}, {2, 8, 63}, stone);
  // Darker strata along the cut faces.
  const MaterialPtr strata = Kit::recolored(stone, {0.62f, 0.56f, 0.50f, 1});
  for (float y : {1.3f, 3.0f, 5.8f}) {
    const float face = y > 4.0f ? 29.45f : 23.45f;
    k.decor("Strata", engine::meshes::box(), {0, y, face}, {63, 0.45f, 0.1f}, strata);
    k.decor("Strata", engine::meshes::box(), {face, y, 0}, {0.1f, 0.45f, 63}, strata);
  }
  const MaterialPtr gravel = Kit::recolored(k.m().patch, {0.78f, 0.74f, 0.68f, 1});
  k.rock({-2, 16}, {9, 5, 8}, 10, gravel);
  k.rock({-19, 19}, {7, 4, 7}, 0, gravel);
  // The crusher and its conveyor up to the pile's top.
  k.block("Crusher", {12, 10}, {5, 8, 5}, k.rust);
  k.decor("Hopper", engine::meshes::box(), {12, 8.6f, 10}, {6, 1.2f, 6}, k.m().accent);
  const glm::vec3 from(11, 8, 11), to(-1, 4.5f, 15.5f);
  k.decor("Conveyor", engine::meshes::box(), (from + to) * 0.5f, {1.2f, 0.3f, glm::distance(from, to)}, k.dark,
          engine::look_rotation(to - from));
  k.decor("ConveyorLeg", engine::meshes::box(), {5, 3.1f, 13.2f}, {0.3f, 6.2f, 0.3f}, k.steel);
  // An excavator, its arm down.
  const MaterialPtr paint = Kit::recolored(k.rust, {1.0f, 0.78f, 0.25f, 1});
  k.block("Excavator", {4, -6}, {3, 1.8f, 4}, paint, 20);
  k.decor("Cab", engine::meshes::box(), {4.4f, 2.6f, -6.8f}, {1.6f, 1.6f, 1.6f}, k.dark, yaw(20));
  k.decor("Boom", engine::meshes::box(), {2.6f, 2.8f, -3.0f}, {0.5f, 0.5f, 4.5f}, paint,
          yaw(20) * glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)));
  k.decor("Tracks", engine::meshes::box(), {4, 0.35f, -6}, {3.6f, 0.7f, 4.4f}, k.dark, yaw(20));
  for (auto [at, size, turn] : {std::tuple{glm::vec2(-14, -10), glm::vec3(2.6f, 2.0f, 2.2f), 0.0f},
                                {glm::vec2(-12, -3), glm::vec3(2.2f, 1.8f, 2.8f), 30.0f},
                                {glm::vec2(8, -24), glm::vec3(3.0f, 2.2f, 2.4f), 10.0f},
                                {glm::vec2(-6, 8), glm::vec3(2.4f, 2.0f, 2.4f), 45.0f},
                                {glm::vec2(18, -8), glm::vec3(3.2f, 2.4f, 2.6f), 0.0f},
                                {glm::vec2(18, -20), glm::vec3(2.4f, 1.8f, 2.4f), 60.0f},
                                {glm::vec2(-26, 12), glm::vec3(3.0f, 2.4f, 3.0f), 0.0f}}) {
    k.rock(at, size, turn, stone);
  }
  // Cut blocks stacked for loading.
  k.block("StoneBlock", {-8, -22}, {2.5f, 1.2f, 1.6f}, stone);
  k.block("StoneBlock", {-8, -22}, {1.6f, 1.2f, 1.2f}, stone).set_local_position({-8, 1.8f, -22});
  k.house({-27, -27}, {5, 3, 4}, 0, k.wood, k.rust, k.dark, false);
  for (auto [at, size] : {std::pair{glm::vec2(-10, 2), glm::vec2(6, 5)},
                          {glm::vec2(6, 20), glm::vec2(7, 4)},
                          {glm::vec2(14, -14), glm::vec2(5, 6)}}) {
    k.patch(at, size, 15);
  }
  return l;
}

// 2: the rail yard. Four tracks run east to west with boxcars on them; the engine shed closes
// the west end, the signal box and the water tower stand by. The player starts at the east
// end, looking down the yard between the tracks.
LevelLayout rail_yard(Kit& k) {
  LevelLayout l;
  l.start = {24, 0, 0};
  l.start_yaw_degrees = -90;
  l.spawns = fan(l, kNearFan);
  l.healing_zones = {{16, 0, -13}, {-6, 0, 14}};
  l.barrels = {{-14, 0, 3}, {-15, 0, 4}};
  l.gas_tanks = {{22, 0, 17}, {23.2f, 0, 17.5f}};
  k.boundary(k.m().structure, 3);
  const MaterialPtr ballast = engine::make_material({0.30f, 0.28f, 0.27f, 1});
  for (float z : {-20.0f, -8.0f, 8.0f, 20.0f}) {
    k.strip({0, z}, {63, 3.0f}, ballast, 0.04f);
    for (float side : {-0.72f, 0.72f}) k.strip({0, z + side}, {63, 0.12f}, k.steel, 0.14f);
  }
  const glm::vec4 paints[] = {{0.55f, 0.25f, 0.18f, 1}, {0.25f, 0.38f, 0.55f, 1}, {0.35f, 0.42f, 0.30f, 1}};
  int paint = 0;
  for (glm::vec2 at : {glm::vec2(-12, 8), glm::vec2(-20, -8), glm::vec2(0, -8), glm::vec2(-6, 20), glm::vec2(-17, -20),
                       glm::vec2(24, -20)}) {
    const MaterialPtr m = Kit::recolored(k.rust, paints[paint++ % 3]);
    k.solid("Boxcar", at, {11, 3.2f, 2.8f}, m, 0, engine::meshes::box(), glm::vec3(1), 0.5f);
    k.decor("Undercarriage", engine::meshes::box(), {at.x, 0.3f, at.y}, {9, 0.6f, 2.0f}, k.dark);
    k.decor("BoxcarRoof", engine::meshes::box(), {at.x, 3.8f, at.y}, {11.2f, 0.2f, 3.0f}, k.steel);
  }
  // The engine shed at the west end, a signal box and a water tower.
  k.house({-27, 0}, {14, 6, 6}, -90, k.m().structure, k.slate, k.dark);
  k.house({26, 23}, {6, 5, 5}, 90, k.m().structure, k.m().accent, k.dark);
  for (glm::vec2 leg : {glm::vec2(-25, 23), glm::vec2(-21, 23), glm::vec2(-25, 27), glm::vec2(-21, 27)}) {
    k.block("TowerLeg", leg, {0.35f, 7, 0.35f}, k.wood);
  }
  k.decor("WaterTank", engine::meshes::cylinder(), {-23, 9, 25}, {5.5f, 4, 5.5f}, k.wood);
  k.decor("TankLid", engine::meshes::low_sphere(), {-23, 11, 25}, {5.6f, 1.4f, 5.6f}, k.rust);
  // Buffers at the track ends by the start, sleepers stacked as cover, steel plates.
  for (float z : {-8.0f, 8.0f}) k.block("Buffer", {29, z}, {1, 1.2f, 2.4f}, k.m().accent);
  k.block("Sleepers", {6, -1}, {4, 0.9f, 1.2f}, k.wood);
  k.block("Sleepers", {-6, -2}, {1.2f, 0.9f, 4}, k.wood);
  k.crates({14, 3}, 2);
  k.crates({-4, 13}, 3);
  k.patch({4, 0}, {3, 3});
  k.patch({-10, -14}, {4, 3});
  k.patch({18, 13}, {3, 4});
  return l;
}

// 3: the village square. A fountain in the middle, market stalls, houses round the square and
// the church across it; the player comes in from the north-east lane.
LevelLayout village(Kit& k) {
  LevelLayout l;
  l.start = {20, 0, 22};
  l.start_yaw_degrees = 225;
  l.spawns = fan(l, kNearFan);
  l.healing_zones = {{14, 0, 9}, {-8, 0, 14}};
  l.barrels = {{16, 0, -9}, {17.2f, 0, -9.6f}};
  l.gas_tanks = {{-18, 0, -2}};
  k.boundary(k.m().structure, 2.4f);
  const MaterialPtr roof = Kit::recolored(k.m().accent, {0.75f, 0.32f, 0.24f, 1});
  k.house({-23, -22}, {11, 7, 8}, 90, k.plaster, k.slate, k.dark);  // the church
  k.block("Tower", {-23, -14.5f}, {4.5f, 14, 4.5f}, k.plaster);
  k.decor("Spire", engine::meshes::box(), {-23, 14, -14.5f}, {3.3f, 3.3f, 3.3f}, k.slate,
          glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  k.decor("Clock", engine::meshes::cylinder(), {-23, 11, -12.2f}, {1.6f, 0.1f, 1.6f},
          engine::make_material({0.95f, 0.95f, 0.9f, 1}), glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  // The houses round the square, their fronts to it.
  int house = 0;
  for (auto [at, size, turn] : {std::tuple{glm::vec2(-10, -25), glm::vec3(7, 5, 6), 180.0f},
                                {glm::vec2(0, -25), glm::vec3(7, 6, 6), 180.0f},
                                {glm::vec2(10, -24), glm::vec3(7, 5, 6), 180.0f},
                                {glm::vec2(-27, 0), glm::vec3(8, 5, 6), -90.0f},
                                {glm::vec2(-27, 12), glm::vec3(7, 6, 6), -90.0f},
                                {glm::vec2(-16, 22), glm::vec3(8, 5, 6), 0.0f},
                                {glm::vec2(27, -14), glm::vec3(7, 5, 7), 90.0f},
                                {glm::vec2(27, 27), glm::vec3(6, 4, 6), 90.0f},
                                {glm::vec2(10, 28), glm::vec3(7, 5, 5), 0.0f}}) {
    k.house(at, size, turn, house++ % 2 == 0 ? k.m().structure : k.plaster, roof, k.dark);
  }
  // The fountain: a basin, a column and its bowl.
  const MaterialPtr water = glowing({0.35f, 0.55f, 0.75f, 1}, 0.15f);
  k.column("Fountain", {-4, -4}, 6, 0.8f, k.plaster);
  k.decor("Water", engine::meshes::cylinder(), {-4, 0.82f, -4}, {5.4f, 0.05f, 5.4f}, water);
  k.column("FountainColumn", {-4, -4}, 0.8f, 2.6f, k.plaster);
  k.decor("Bowl", engine::meshes::cylinder(), {-4, 2.6f, -4}, {2.2f, 0.3f, 2.2f}, k.plaster);
  // Market stalls: a counter under an awning on four posts.
  const MaterialPtr awnings[] = {engine::make_material({0.8f, 0.25f, 0.2f, 1}),
                                 engine::make_material({0.2f, 0.45f, 0.7f, 1}),
                                 engine::make_material({0.9f, 0.75f, 0.3f, 1})};
  int stall = 0;
  for (glm::vec2 at : {glm::vec2(8, -6), glm::vec2(-10, 6), glm::vec2(6, -14)}) {
    k.block("Stall", at, {2.6f, 1.0f, 1.1f}, k.wood);
    for (float sx : {-1.2f, 1.2f}) {
      for (float sz : {-0.6f, 0.6f})
        k.decor("Post", engine::meshes::box(), {at.x + sx, 1.1f, at.y + sz}, {0.1f, 2.2f, 0.1f}, k.wood);
    }
    k.decor("Awning", engine::meshes::box(), {at.x, 2.25f, at.y}, {3.0f, 0.1f, 1.6f}, awnings[stall++ % 3]);
  }
  for (glm::vec2 at : {glm::vec2(-14, 8), glm::vec2(6, 10), glm::vec2(-14, -12), glm::vec2(16, -18)}) k.tree(at, 5.5f);
  k.patch({0, 0}, {20, 4}, 0);
  k.patch({-4, -4}, {4, 22}, 0);
  k.crates({22, 12}, 2);
  k.block("Bench", {-2, 12}, {2.2f, 0.5f, 0.6f}, k.wood);
  return l;
}

// 4: the factory at dusk. Two long halls with lit windows, chimneys and storage tanks over a
// lane of barriers and crates; the player starts at the west gate and looks down the lane.
LevelLayout factory(Kit& k) {
  LevelLayout l;
  l.start = {-20, 0, 2};
  l.start_yaw_degrees = 90;
  l.spawns = fan(l, kFarFan);
  l.healing_zones = {{-18, 0, -6}, {6, 0, 10}};
  l.barrels = {{-6, 0, -6}, {-5, 0, -7}};
  l.gas_tanks = {{12, 0, -5}, {13, 0, -6}};
  const MaterialPtr walls = k.m().structure;
  k.boundary(walls, 4);
  k.house({-6, 17}, {16, 8, 10}, 0, walls, k.m().accent, k.lit_window, false);
  k.house({-6, -15}, {16, 7, 10}, 180, walls, k.m().accent, k.lit_window, false);
  k.house({-27, 22}, {12, 5, 6}, -90, walls, k.rust, k.lit_window, false);
  k.column("Chimney", {14, 14}, 3, 18, k.m().structure);
  k.column("Chimney", {14, -12}, 3, 15, k.m().structure);
  k.decor("ChimneyGlow", engine::meshes::cylinder(), {14, 18.05f, 14}, {2.6f, 0.1f, 2.6f}, glowing({1, 0.5f, 0.2f, 1}, 2));
  k.column("Tank", {22, 14}, 6, 7, k.steel);
  k.column("Tank", {22, -12}, 6, 6, k.steel);
  // Pipes overhead from the halls to the tanks.
  const glm::quat along_x = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  k.decor("Pipe", engine::meshes::cylinder(), {10, 6.0f, 16}, {0.7f, 20, 0.7f}, k.rust, along_x);
  k.decor("Pipe", engine::meshes::cylinder(), {10, 5.0f, -14}, {0.7f, 20, 0.7f}, k.rust, along_x);
  for (float x : {4.0f, 10.0f, 16.0f}) k.block("PipeStand", {x, -16.5f}, {0.4f, 5, 0.4f}, k.steel);
  // Barriers and crates along the lane.
  const MaterialPtr barrier = Kit::recolored(k.m().structure, {0.85f, 0.82f, 0.76f, 1});
  for (auto [at, turn] : {std::pair{glm::vec2(-12, 7), 0.0f},
                          {glm::vec2(-10, -3), 20.0f},
                          {glm::vec2(0, 5), 90.0f},
                          {glm::vec2(6, -4), 0.0f},
                          {glm::vec2(15, 8), 90.0f},
                          {glm::vec2(20, -3), 30.0f}}) {
    k.block("Barrier", at, {3, 1.0f, 0.6f}, barrier, turn);
  }
  k.crates({-16, 8}, 3);
  k.crates({2, -6}, 2, 90);
  k.crates({18, 6}, 2);
  k.patch({-2, 2}, {6, 4});
  k.patch({10, -2}, {4, 4});
  k.lamp({-20, -4}, 4.5f, {1.0f, 0.75f, 0.45f}, 12);
  return l;
}

// 5: the frozen camp. Cabins and tents round a campfire, a watchtower, firs heavy with snow;
// the player starts at the north cabins and looks south, where the brutes come out of the woods.
LevelLayout frozen_camp(Kit& k) {
  LevelLayout l;
  l.start = {0, 0, 25};
  l.start_yaw_degrees = 180;
  l.spawns = fan(l, kFarFan);
  l.healing_zones = {{-8, 0, 8}, {12, 0, 4}};
  l.barrels = {{-10, 0, 16}, {-10.9f, 0, 17.1f}};
  l.gas_tanks = {{12, 0, 12}};
  k.boundary(k.wood, 2.2f);
  const MaterialPtr roof = k.snow;
  k.house({-14, 16}, {7, 4, 5}, -90, k.m().structure, roof, k.lit_window);
  k.house({14, 17}, {6, 4, 5}, 90, k.m().structure, roof, k.lit_window);
  k.house({-4, 29}, {8, 4, 4}, 0, k.m().structure, roof, k.dark);
  // Tents: prisms of canvas, half in the snow.
  const MaterialPtr canvas_green = engine::make_material({0.35f, 0.42f, 0.30f, 1});
  const MaterialPtr canvas_red = engine::make_material({0.62f, 0.22f, 0.18f, 1});
  int t = 0;
  for (auto [at, turn] : {std::pair{glm::vec2(-8, -2), 0.0f},
                          {glm::vec2(10, -4), 30.0f},
                          {glm::vec2(-16, -10), 80.0f},
                          {glm::vec2(16, -14), -20.0f}}) {
    Object& tent = k.solid("Tent", at, {3.2f, 2.4f, 2.4f}, t++ % 2 == 0 ? canvas_green : canvas_red, turn,
                           engine::meshes::box(), glm::vec3(1), -1.2f);
    tent.set_local_rotation(yaw(turn) * glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  }
  // The campfire: a ring of stones, its embers and their light.
  k.column("FireRing", {0, 6}, 2.2f, 0.35f, k.slate);
  Object& embers = k.decor("Embers", engine::meshes::low_sphere(), {0, 0.45f, 6}, {1.0f, 0.6f, 1.0f},
                           glowing({1, 0.45f, 0.15f, 1}, 4));
  auto& fire = embers.add<engine::Light>();
  fire.kind = engine::Light::Kind::point;
  fire.color = {1.0f, 0.55f, 0.25f};
  fire.intensity = 2.0f;
  fire.range = 9;
  // The watchtower by the start: four legs, a floor and a roof.
  for (glm::vec2 leg : {glm::vec2(-24, 20), glm::vec2(-20, 20), glm::vec2(-24, 24), glm::vec2(-20, 24)}) {
    k.block("TowerLeg", leg, {0.35f, 6, 0.35f}, k.wood);
  }
  k.decor("TowerFloor", engine::meshes::box(), {-22, 6, 22}, {5, 0.3f, 5}, k.wood);
  k.decor("TowerRoof", engine::meshes::box(), {-22, 8.6f, 22}, {4.4f, 3.1f, 3.1f}, roof,
          glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  for (glm::vec2 at : {glm::vec2(-28, -28), glm::vec2(-20, -28), glm::vec2(-10, -29), glm::vec2(8, -29), glm::vec2(18, -28),
                       glm::vec2(28, -27), glm::vec2(-29, -12), glm::vec2(29, -10), glm::vec2(-29, 8), glm::vec2(29, 6),
                       glm::vec2(28, 28), glm::vec2(-28, 28), glm::vec2(-4, -16), glm::vec2(20, 24)}) {
    k.fir(at, 7.5f, true);
  }
  for (auto [at, size] : {std::pair{glm::vec2(-6, 13), glm::vec3(4, 1.4f, 2.5f)},
                          {glm::vec2(6, -12), glm::vec3(5, 1.6f, 3)},
                          {glm::vec2(-18, 2), glm::vec3(3, 1.3f, 4)},
                          {glm::vec2(20, -2), glm::vec3(4, 1.5f, 3)}}) {
    k.rock(at, size, 0, k.snow);  // snowdrifts
  }
  k.crates({5, 18}, 3);
  k.patch({-9, 20}, {3, 5}, 20);  // trodden earth by the cabin doors
  k.patch({10, 18}, {3, 4}, -15);
  return l;
}

// 6: the docks at night. Stacked containers, a gantry crane over the quay and a ship moored
// off it, a warehouse with lit windows at the far end, lamps over the lanes. The player starts
// at the south end of the quay, the water on the right.
LevelLayout night_docks(Kit& k) {
  LevelLayout l;
  l.start = {12, 0, -26};
  l.start_yaw_degrees = -20;
  // The creatures come off the far end; none out of the water beside the quay.
  l.spawns = {{-26, 0, 9}, {-4, 0, 19}, {18, 0, 25}, {-21, 0, -10}, {17, 0, 9}, {1, 0, 4}};
  l.healing_zones = {{4, 0, -18}, {-10, 0, -4}};
  l.barrels = {{19, 0, -7}, {18, 0, -8}};
  l.gas_tanks = {{-12, 0, 15}};
  k.boundary(k.m().accent, 2.5f);
  // The water east of the quay edge: it shows, and an edge the player cannot cross keeps him out.
  const float edge = 22;
  const MaterialPtr water = glowing({0.05f, 0.10f, 0.16f, 1}, 0.05f);
  k.strip({(edge + kHalfMap) * 0.5f, 0}, {kHalfMap - edge, 63}, water, 0.06f);
  Object& quay = k.decor("QuayEdge", engine::meshes::box(), {edge + 0.2f, 0.2f, 0}, {0.4f, 0.4f, 63},
                         engine::make_material({0.85f, 0.7f, 0.15f, 1}));
  quay.add<engine::Collider>(engine::BoxShape{{1, kWallHeight / 0.4f, 1}}).center = {0, (kWallHeight / 0.4f - 1) * 0.5f, 0};
  quay.add<minimap::Wall>();
  for (float z = -28; z < 30; z += 8) {
    k.decor("Bollard", engine::meshes::cylinder(), {edge - 0.6f, 0.4f, z}, {0.5f, 0.8f, 0.5f}, k.dark);
  }
  k.decor("Hull", engine::meshes::box(), {28, 1.5f, 4}, {5, 4, 26}, engine::make_material({0.12f, 0.14f, 0.18f, 1}));
  k.decor("Bridge", engine::meshes::box(), {28, 5, 12}, {4, 3, 5}, engine::make_material({0.8f, 0.8f, 0.78f, 1}));
  k.decor("BridgeWindows", engine::meshes::box(), {28, 5.6f, 9.45f}, {3.6f, 0.6f, 0.1f}, k.lit_window);
  // Containers: single and stacked, in four colours.
  const glm::vec4 paints[] = {
      {0.62f, 0.22f, 0.16f, 1}, {0.18f, 0.32f, 0.55f, 1}, {0.22f, 0.45f, 0.30f, 1}, {0.6f, 0.6f, 0.58f, 1}};
  int paint = 0;
  for (auto [at, turn, high] : {std::tuple{glm::vec2(-12, -21), 0.0f, 2},
                                {glm::vec2(-12, -18), 0.0f, 1},
                                {glm::vec2(0, -10), 90.0f, 1},
                                {glm::vec2(-8, 4), 0.0f, 2},
                                {glm::vec2(-8, 7), 0.0f, 3},
                                {glm::vec2(8, 12), 90.0f, 1},
                                {glm::vec2(-24, 20), 0.0f, 2},
                                {glm::vec2(8, -2), 0.0f, 1},
                                {glm::vec2(-26, -26), 90.0f, 2},
                                {glm::vec2(-20, -2), 90.0f, 1}}) {
    for (int level = 0; level < high; ++level) {
      const MaterialPtr m = Kit::recolored(k.rust, paints[paint++ % 4]);
      k.solid("Container", at, {6.1f, 2.6f, 2.45f}, m, turn, engine::meshes::box(), glm::vec3(1),
              2.6f * static_cast<float>(level));
    }
  }
  // The gantry crane on the quay, its boom out over the water.
  for (glm::vec2 leg : {glm::vec2(15, -4), glm::vec2(20.5f, -4), glm::vec2(15, 1), glm::vec2(20.5f, 1)}) {
    k.block("CraneLeg", leg, {0.6f, 13, 0.6f}, k.rust);
  }
  k.decor("CraneBeam", engine::meshes::box(), {17.75f, 13, -1.5f}, {6.5f, 1.0f, 6}, k.rust);
  k.decor("CraneBoom", engine::meshes::box(), {24, 13.5f, -1.5f}, {18, 0.8f, 1.2f}, k.rust);
  k.decor("CraneCab", engine::meshes::box(), {19, 11.8f, -1.5f}, {2, 1.6f, 2}, k.dark);
  k.decor("CraneCabWindow", engine::meshes::box(), {19, 11.9f, -2.53f}, {1.6f, 0.6f, 0.06f}, k.lit_window);
  // The warehouse at the far end.
  k.house({-21, 26}, {14, 7, 8}, 0, k.m().structure, k.rust, k.lit_window, false);
  k.crates({6, -8}, 3);
  k.crates({-2, 12}, 2, 90);
  k.patch({12, -14}, {4, 6});
  k.patch({-14, 10}, {5, 3});
  for (glm::vec2 at : {glm::vec2(16, -18), glm::vec2(4, -2), glm::vec2(-14, 12), glm::vec2(12, 20)}) {
    k.lamp(at, 5.5f, {1.0f, 0.82f, 0.55f}, 14);
  }
  return l;
}

// 7: the red canyon. Cliffs of many heights along the rim, rock pillars and an arch, a dry
// riverbed, a miner's shack and a water tower; the player starts in the north-west and looks
// down the canyon to the south-east.
LevelLayout canyon(Kit& k) {
  LevelLayout l;
  l.start = {-18, 0, 16};
  l.start_yaw_degrees = 135;
  // Down the canyon, the rim kept clear: the far fan would reach into the cliffs here.
  l.spawns = {{22, 0, -20}, {6, 0, -25}, {26, 0, -4}, {-6, 0, -22}, {20, 0, 8}, {6, 0, -6}};
  l.healing_zones = {{-10, 0, 4}, {4, 0, 2}};
  l.targets = {{-20, 0, 8}};
  l.barrels = {{-10, 0, 27}, {-11, 0, 28}};
  l.gas_tanks = {{20, 0, 20}};
  const MaterialPtr cliff = k.m().structure;
  k.boundary(cliff, 3);
  // The rim: blocks of rock of many heights along every side.
  int n = 0;
  for (float along = -28; along <= 28; along += 8) {
    const float h = 6.0f + static_cast<float>((n * 7) % 5) * 1.6f;
    const float deep = 3.0f + static_cast<float>((n * 3) % 4) * 0.6f;
    k.block("Cliff", {along, kHalfMap - deep * 0.5f}, {8.5f, h, deep}, cliff);
    k.block("Cliff", {along, -kHalfMap + deep * 0.5f}, {8.5f, h + 1.5f, deep}, cliff);
    k.block("Cliff", {kHalfMap - deep * 0.5f, along}, {deep, h + 0.8f, 8.5f}, cliff);
    k.block("Cliff", {-kHalfMap + deep * 0.5f, along}, {deep, h - 0.5f, 8.5f}, cliff);
    ++n;
  }
  for (auto [at, size, turn] : {std::tuple{glm::vec2(-2, 24), glm::vec3(3.5f, 11, 3), 15.0f},
                                {glm::vec2(16, 12), glm::vec3(4, 9, 4), 40.0f},
                                {glm::vec2(-24, -10), glm::vec3(3, 12, 3.5f), -10.0f}}) {
    k.block("Pillar", at, size, cliff, turn);
    k.decor("PillarCap", engine::meshes::box(), {at.x, size.y + 0.4f, at.y}, {size.x + 1.2f, 0.8f, size.z + 1.2f}, cliff,
            yaw(turn));
  }
  // The arch: two legs and the span over them.
  k.block("ArchLeg", {2, -18}, {2.5f, 8, 2.5f}, cliff);
  k.block("ArchLeg", {10, -22}, {2.5f, 8, 2.5f}, cliff);
  k.decor("ArchSpan", engine::meshes::box(), {6, 8.6f, -20}, {11, 1.6f, 3}, cliff, yaw(-26.6f));
  for (auto [at, size] : {std::pair{glm::vec2(-10, 22), glm::vec3(3, 2, 2.5f)},
                          {glm::vec2(-7, 3), glm::vec3(2.4f, 1.8f, 2.4f)},
                          {glm::vec2(8, 4), glm::vec3(3, 2.2f, 2.6f)},
                          {glm::vec2(18, -4), glm::vec3(2.6f, 2, 3)},
                          {glm::vec2(-18, -4), glm::vec3(3, 2.4f, 3)}}) {
    k.rock(at, size, 20, cliff);
  }
  // The dry riverbed down the middle.
  for (auto [at, turn] : {std::pair{glm::vec2(-20, 26), 60.0f},
                          {glm::vec2(-14, 16), 40.0f},
                          {glm::vec2(-4, 6), 45.0f},
                          {glm::vec2(6, -4), 50.0f},
                          {glm::vec2(16, -14), 40.0f},
                          {glm::vec2(24, -24), 45.0f}}) {
    k.patch(at, {4, 12}, turn);
  }
  k.house({-16, 28}, {6, 3.5f, 4}, 0, k.m().accent, k.rust, k.dark, false);
  for (glm::vec2 leg : {glm::vec2(20, 24), glm::vec2(23, 24), glm::vec2(20, 27), glm::vec2(23, 27)}) {
    k.block("TowerLeg", leg, {0.3f, 6, 0.3f}, k.wood);
  }
  k.decor("WaterTank", engine::meshes::cylinder(), {21.5f, 7.5f, 25.5f}, {4, 3, 4}, k.wood);
  const MaterialPtr cactus = engine::make_material({0.30f, 0.48f, 0.28f, 1});
  for (glm::vec2 at : {glm::vec2(0, 16), glm::vec2(-20, -16), glm::vec2(22, 4)}) {
    k.column("Cactus", at, 0.6f, 3.2f, cactus);
    k.decor("Arm", engine::meshes::cylinder(), {at.x + 0.5f, 2.0f, at.y}, {0.35f, 1.2f, 0.35f}, cactus);
  }
  k.crates({-6, 24}, 2);
  return l;
}

}  // namespace

LevelLayout build_level_layout(engine::Scene& scene, Object& root, int level, const LayoutMaterials& materials) {
  Kit kit(scene, root, materials);
  switch (level) {
    case 1: return quarry(kit);
    case 2: return rail_yard(kit);
    case 3: return village(kit);
    case 4: return factory(kit);
    case 5: return frozen_camp(kit);
    case 6: return night_docks(kit);
    case 7: return canyon(kit);
    default: return farm(kit);
  }
}

}  // namespace game
