/*
 * Builds a display scene, a small world with a HUD over it, and keeps a few parts of it moving.
 * build_showcase_scene() first lets build_world() place the scenery, creatures, cameras and rifle
 * and hand back pointers to three objects, then adds the HUD, and last gives handles to those
 * three to a ShowcaseMotion component. From then on its update() works from the engine clock alone
 * and stores nothing between frames. The HUD's texts and bar fills are fixed samples that no code
 * here changes.
 */
#include "game/content/showcase_scene.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/creature_model.hpp"
#include "game/content/ui_kit.hpp"
#include "packages/minimap.hpp"
#include "packages/touch_controls.hpp"

namespace game {
namespace {

using engine::Object;
using engine::Scene;

// Flashes the muzzle every half second and sways the creature's arms: the scene moves.
class ShowcaseMotion : public engine::Component {
 public:
  // The handles are set after the component has been added, so update() tests each one and leaves
  // out the part whose handle is empty.
  engine::Handle<engine::ParticleSystem> muzzle;
  engine::Handle<engine::Light> flash;
  engine::Handle<Object> creature;

 protected:
  void update() override {
    const double t = engine().clock().time_seconds();
    // The remainder is smaller than the frame time only in the first frame after each half second,
    // so one burst comes per beat. At 60 frames a second, t = 1.007 leaves 0.007, below 0.0167,
    // and emits; the next frame leaves about 0.024 and does not.
    if (std::fmod(t, 0.5) < engine().clock().delta_seconds() && muzzle) muzzle->emit(24);
    // The light is on for the first 0.05 s of the same beat, about three frames at 60 a second.
    if (flash) flash->set_enabled(std::fmod(t, 0.5) < 0.05);
    if (Object* c = creature.get()) {
      for (const char* name : {"ArmL", "ArmR"}) {
        if (Object* arm = c->find_child(name)) {
          // The angle runs from -1.8 to -0.6 radians, so the arms stay raised around -1.2; one
          // full sway takes 2 pi / 4, about 1.6 s.
          const float swing = static_cast<float>(std::sin(t * 4.0)) * 0.6f - 1.2f;
          arm->set_local_rotation(glm::angleAxis(swing, glm::vec3(1, 0, 0)));
        }
      }
    }
  }
};

// Makes a solid box whose position is its centre: a house 6 high stands on the ground at y = 3.
// The size goes into the object's scale, so mesh and collider both keep unit dimensions. An empty
// tag leaves the object's tag as it is.
Object& block(Scene& s, const std::string& name, glm::vec3 at, glm::vec3 size, const engine::MaterialPtr& m,
              const std::string& tag = "") {
  Object& o = s.create_object(name);
  o.set_local_position(at);
  o.set_local_scale(size);
  if (!tag.empty()) o.set_tag(tag);
  o.add<engine::MeshRenderer>(engine::meshes::box(), m);
  o.add<engine::Collider>(engine::BoxShape{{1, 1, 1}});
  return o;
}

// Sets the three out pointers on its only path, which lets the caller use them without a null
// test. They point to objects that the scene owns. Of the four creatures, only the first is handed
// out and sways.
void build_world(Scene& s, Object*& creature_out, engine::ParticleSystem*& muzzle_out, engine::Light*& flash_out) {
  auto& settings = engine::RenderWorld::in(s);
  settings.sky_color = {0.58f, 0.66f, 0.76f};
  settings.fog_color = {0.60f, 0.66f, 0.74f};
  settings.fog_start = 25.0f;
  settings.fog_end = 120.0f;

  Object& sun = s.create_object("Sun");
  sun.set_local_rotation(engine::look_rotation({-0.45f, -1.0f, 0.35f}));
  auto& sun_light = sun.add<engine::Light>();
  sun_light.kind = engine::Light::Kind::directional;
  sun_light.color = {1.0f, 0.95f, 0.85f};

  auto ground = engine::make_material({1, 1, 1, 1});
  ground->texture = engine::checker_texture(256, 16, {0.42f, 0.46f, 0.36f, 1}, {0.38f, 0.42f, 0.33f, 1});
  // Centred at -0.5 and 1 high, the floor has its top at y = 0, the level on which the player and
  // the creatures are placed.
  Object& floor = block(s, "Ground", {0, -0.5f, 20}, {80, 1, 80}, ground, "floor");
  (void)floor;
  const auto concrete = engine::make_material({0.62f, 0.60f, 0.57f, 1});
  const auto brick = engine::make_material({0.55f, 0.33f, 0.27f, 1});
  const auto metal = engine::make_material({0.42f, 0.47f, 0.52f, 1});
  block(s, "HouseA", {-9, 3, 22}, {7, 6, 8}, brick);
  block(s, "HouseB", {10, 2.5f, 28}, {8, 5, 6}, concrete);
  block(s, "Tower", {-3, 6, 40}, {4, 12, 4}, concrete);
  block(s, "Crate1", {2.5f, 0.6f, 9}, {1.2f, 1.2f, 1.2f}, metal, "Metal");
  block(s, "Crate2", {3.4f, 0.5f, 10.2f}, {1, 1, 1}, metal, "Metal");
  block(s, "Wall", {-4, 0.6f, 12}, {5, 1.2f, 0.4f}, concrete);
  for (int i = 0; i < 3; ++i) {
    Object& barrel = s.create_object("Barrel");
    barrel.set_local_position({6.0f + 1.1f * static_cast<float>(i), 0.6f, 14.0f});
    barrel.set_local_scale({0.8f, 1.2f, 0.8f});
    barrel.add<engine::MeshRenderer>(engine::meshes::cylinder(), engine::make_material({0.75f, 0.16f, 0.10f, 1}));
  }

  Object& creature = s.create_object("Creature");
  creature.set_local_position({0.6f, 0, 7});
  creature.set_local_rotation(glm::angleAxis(glm::radians(200.0f), glm::vec3(0, 1, 0)));
  build_creature_model(creature);
  creature.add<minimap::Marker>();
  // A health bar that floats over the head.
  Object& bar_root = s.create_object("HealthBar", &creature);
  bar_root.set_local_position({0, 2.15f, 0});
  // The bar inherits the creature's turn of 200 degrees; with its own 180 it ends at 380, that is
  // 20 degrees about y.
  bar_root.set_local_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  auto& world_canvas = bar_root.add<engine::Canvas>();
  world_canvas.world_space = true;
  world_canvas.world_size = {100, 14};
  // At this scale the canvas of 100 by 14 measures 0.8 by 0.112 in the world.
  world_canvas.world_scale = 0.008f;
  Object& back = s.create_object("Back", &bar_root);
  back.add<engine::RectTransform>().stretch();
  ui::image(back, {0.05f, 0.05f, 0.05f, 0.85f});
  Object& fill = s.create_object("Fill", &back);
  fill.add<engine::RectTransform>().stretch(2);
  auto& health = ui::image(fill, {0.85f, 0.15f, 0.12f, 1});
  health.fill = engine::Image::Fill::horizontal;
  health.set_fill_amount(0.6f);
  creature_out = &creature;

  for (glm::vec3 at : {glm::vec3(-6, 0, 30), glm::vec3(12, 0, 18), glm::vec3(-12, 0, 10)}) {
    Object& c = s.create_object("Creature");
    c.set_local_position(at);
    build_creature_model(c, {{0.52f, 0.48f, 0.40f, 1}, {0.2f, 0.25f, 0.3f, 1}, 1.1f});
    c.add<minimap::Marker>();
  }

  // The player's eye, with a rifle-like shape in the weapon camera.
  Object& player = s.create_object("Player");
  player.set_tag("Player");
  player.set_local_position({0, 0, 0});
  Object& eye = s.create_object("Main Camera", &player);
  eye.set_local_position({0, 1.6f, 0});
  // A positive turn about x tips the forward z axis down, so the eye looks 6 degrees below the
  // horizon.
  eye.set_local_rotation(glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0)));
  auto& cam = eye.add<engine::Camera>();
  cam.main = true;
  cam.field_of_view = 60;
  Object& gun_eye = s.create_object("Gun Camera", &eye);
  auto& gun_cam = gun_eye.add<engine::Camera>();
  gun_cam.depth = 1;
  // Keeps the picture already drawn and drops only its depth, so that scenery close to the eye
  // cannot cover the rifle.
  gun_cam.clear_depth_only = true;
  gun_cam.layer_mask = engine::kLayerWeapon;
  gun_cam.field_of_view = 40;
  // The rifle reaches close to the eye: the stock's rear end lies at 0.42 - 0.6 * (0.3 + 0.13),
  // about 0.16. The near plane has to stay well below that or it would cut the stock.
  gun_cam.near_plane = 0.01f;
  Object& rifle = s.create_object("Rifle", &eye);
  rifle.set_local_position({0.16f, -0.15f, 0.42f});
  rifle.set_local_scale(glm::vec3(0.6f));
  const auto gunmetal = engine::make_material({0.14f, 0.15f, 0.17f, 1});
  const auto stock = engine::make_material({0.36f, 0.24f, 0.14f, 1});
  // Every part goes under the rifle, so positions and sizes shrink by its 0.6, and into the weapon
  // layer, the one the gun camera draws. The default quaternion, w first, means no turn.
  auto gun_part = [&](const char* name, engine::MeshPtr mesh, const engine::MaterialPtr& m, glm::vec3 at, glm::vec3 size,
                      glm::quat r = glm::quat(1, 0, 0, 0)) {
    Object& o = s.create_object(name, &rifle);
    o.set_local_position(at);
    o.set_local_scale(size);
    o.set_local_rotation(r);
    auto& renderer = o.add<engine::MeshRenderer>(std::move(mesh), m);
    renderer.layer = engine::kLayerWeapon;
    return &o;
  };
  // Cylinders have their length on y. The quarter turn lays it along z, so the middle number of a
  // part's size is still its length.
  const glm::quat along_z = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  gun_part("Receiver", engine::meshes::box(), gunmetal, {0, 0, 0}, {0.07f, 0.09f, 0.42f});
  gun_part("Barrel", engine::meshes::cylinder(), gunmetal, {0, 0.01f, 0.45f}, {0.03f, 0.5f, 0.03f}, along_z);
  gun_part("Scope", engine::meshes::cylinder(), gunmetal, {0, 0.085f, 0.02f}, {0.05f, 0.3f, 0.05f}, along_z);
  gun_part("Stock", engine::meshes::box(), stock, {0, -0.03f, -0.3f}, {0.06f, 0.12f, 0.26f});
  gun_part("Grip", engine::meshes::box(), stock, {0, -0.1f, -0.08f}, {0.05f, 0.13f, 0.06f},
           glm::angleAxis(glm::radians(-15.0f), glm::vec3(1, 0, 0)));
  Object& muzzle = s.create_object("Muzzle", &rifle);
  // The barrel is centred at 0.45 and 0.5 long, so it ends at 0.70; the flash starts just in front
  // of it.
  muzzle.set_local_position({0, 0.01f, 0.72f});
  auto& particles = muzzle.add<engine::ParticleSystem>();
  particles.layer = engine::kLayerWeapon;
  particles.speed = 2.5f;
  particles.size = 0.03f;
  particles.end_size = 0.005f;
  muzzle_out = &particles;
  auto& light = muzzle.add<engine::Light>();
  light.color = {1.0f, 0.7f, 0.35f};
  light.intensity = 3.0f;
  light.range = 6.0f;
  flash_out = &light;
}

// Anchors run from {0, 0} at the top left to {1, 1} at the bottom right, and offsets grow to the
// right and down. So the ammo panel, at {-24, -325} from {1, 1}, lies above the lower right
// corner.
void build_hud(Scene& s) {
  Object& canvas = s.create_object("Canvas");
  canvas.add<engine::Canvas>();
  Object& play = ui::screen(s, canvas, "PlayScreen", true);

  // Power bar and coins, top left and top right.
  Object& power_panel = ui::rect(s, play, "PowerPanel", {0, 0}, {24, 20}, {380, 58}, {0, 0});
  ui::image(power_panel, ui::kPanel);
  auto& power = ui::bar(s, power_panel, "PowerBar", {0, 0}, {70, 17}, {295, 24}, {0.2f, 0.85f, 0.35f, 1});
  power.set_fill_amount(0.7f);
  Object& power_icon = ui::rect(s, power_panel, "PowerIcon", {0, 0}, {14, 11}, {44, 36}, {0, 0});
  ui::label(s, power_icon, "HP", 24, ui::kAccent);
  Object& coins = ui::rect(s, play, "Coins", {1, 0}, {-250, 20}, {200, 58}, {1, 0});
  ui::image(coins, ui::kPanel);
  ui::label(s, coins, "5000", 32, ui::kAccent);
  Object& wave = ui::rect(s, play, "Wave", {0.5f, 0}, {0, 20}, {220, 58}, {0.5f, 0});
  ui::image(wave, ui::kPanel);
  ui::label(s, wave, "WAVE 1/2", 30);
  Object& ammo = ui::rect(s, play, "Ammo", {1, 1}, {-24, -325}, {230, 64}, {1, 1});
  ui::image(ammo, ui::kPanel);
  ui::label(s, ammo, "SNIPER  5 / 5", 26);

  // The minimap under the coins.
  Object& map = ui::rect(s, play, "Minimap", {1, 0}, {-24, 96}, {200, 200}, {1, 0});
  ui::image(map, {0.08f, 0.12f, 0.10f, 0.75f});
  // Wide enough for each creature placed above: the farthest, at (-6, 30), is about 30.6 from the
  // player at the origin.
  map.add<minimap::Minimap>().range = 35;

  // Crosshair.
  Object& cross_h = ui::rect(s, play, "CrossH", {0.5f, 0.5f}, {0, 0}, {26, 2});
  ui::image(cross_h, {1, 1, 1, 0.85f});
  Object& cross_v = ui::rect(s, play, "CrossV", {0.5f, 0.5f}, {0, 0}, {2, 26});
  ui::image(cross_v, {1, 1, 1, 0.85f});

  // Movement joystick on the left, look pad on the right, action buttons over the pad.
  Object& stick_zone = ui::rect(s, play, "JoystickZone", {0, 1}, {0, 0}, {560, 460}, {0, 1});
  auto& stick = stick_zone.add<touch::Joystick>();
  Object& base = ui::rect(s, stick_zone, "Base", {0, 0}, {190, 300}, {220, 220});
  engine::Image& base_image = ui::image(base, {1, 1, 1, 0.16f});
  base_image.fill = engine::Image::Fill::radial;
  Object& knob = ui::rect(s, base, "Knob", {0.5f, 0.5f}, {0, 0}, {96, 96});
  engine::Image& knob_image = ui::image(knob, {1, 1, 1, 0.45f});
  knob_image.fill = engine::Image::Fill::radial;
  // The joystick was added before its two parts existed, so it gets their handles here.
  stick.base = base.handle();
  stick.knob = knob.handle();
  Object& look_zone = ui::rect(s, play, "LookPad", {1, 0}, {0, 0}, {620, 720}, {1, 0});
  // Replaces the placement given above: the pad now spans its anchors, from 52 percent of the
  // width to the right edge and over the full height. Size and position must then be zero, as they
  // would be added to that span. On a canvas 1000 wide it covers 520 to 1000.
  look_zone.get<engine::RectTransform>()->anchor_min = {0.52f, 0};
  look_zone.get<engine::RectTransform>()->anchor_max = {1, 1};
  look_zone.get<engine::RectTransform>()->size = {0, 0};
  look_zone.get<engine::RectTransform>()->anchored_position = {0, 0};
  look_zone.add<touch::LookPad>();

  const glm::vec4 fire_color{0.72f, 0.16f, 0.12f, 0.85f};
  ui::button(s, play, "Fire", "FIRE", {1, 1}, {-150, -140}, {170, 170}, fire_color);
  ui::button(s, play, "Zoom", "ZOOM", {1, 1}, {-320, -100}, {120, 90});
  ui::button(s, play, "Reload", "R", {1, 1}, {-150, -270}, {90, 70});
  ui::button(s, play, "Jump", "JUMP", {1, 1}, {-330, -210}, {110, 80});
  ui::button(s, play, "Grenade", "GREN", {1, 1}, {-460, -100}, {110, 80});
  ui::button(s, play, "Knife", "KNIFE", {1, 1}, {-460, -200}, {110, 80});
  ui::button(s, play, "Run", "RUN", {0, 1}, {470, -90}, {110, 80});
}

}  // namespace

void build_showcase_scene(Scene& scene) {
  Object* creature = nullptr;
  engine::ParticleSystem* muzzle = nullptr;
  engine::Light* flash = nullptr;
  build_world(scene, creature, muzzle, flash);
  build_hud(scene);
  auto& motion = scene.create_object("Motion").add<ShowcaseMotion>();
  motion.muzzle = engine::Handle<engine::ParticleSystem>(*muzzle);
  motion.flash = engine::Handle<engine::Light>(*flash);
  motion.creature = creature->handle();
}

}  // namespace game
