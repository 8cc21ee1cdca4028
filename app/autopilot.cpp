#include "autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/widgets.hpp"
#include "game/EnemyPower.hpp"
#include "game/GamEPlaY.hpp"
#include "game/RocketLauncherScriptKTSR.hpp"
#include "game/CrosshairAim.hpp"
#include "game/WeaponCommon.hpp"
#include "game/enemycontroller.hpp"
#include "packages/touch_controls.hpp"

namespace app {
namespace {

constexpr float kMaxTurnDegreesPerFrame = 7.0f;  // a quick but human flick
constexpr float kFireWithinDegrees = 0.6f;       // far off; near, the body covers more of the view
constexpr float kBodyHalfWidth = 0.15f;
constexpr float kRocketRoom =
    8.0f;  // how near a creature may come before a launcher backs off [Units: wu]     // what the crosshair may be off the chest [Units: wu]
constexpr engine::Key kMoveKeys[5] = {engine::Key::S, engine::Key::A, engine::Key::D, engine::Key::LeftShift,
                                      engine::Key::W};

// The ways to back off, as keys: W or S (along the view) and A or D (side).
struct Escape {
  int along;  // -1 back (S), 0 none, 1 forward (W): past the creature, when nothing else is open
  int side;   // -1 left (A), 0 none, 1 right (D)
  float preference;
};
constexpr Escape kEscapes[] = {{-1, 0, 0.5f}, {-1, -1, 0.3f}, {-1, 1, 0.3f}, {0, -1, 0.0f},
                               {0, 1, 0.0f},  {1, -1, -2.0f}, {1, 1, -2.0f}};

// The escape with the most free room (walls and creatures block), backwards preferred.
int roomiest_escape(engine::Scene& scene, const engine::Object& player, const engine::Object& view) {
  constexpr float kLook = 6.0f;  // [Units: wu]
  // Along the ground (the view's pitch stays within 80 degrees, so this never vanishes).
  const auto flat = [](glm::vec3 v) { return glm::normalize(glm::vec3(v.x, 0.0f, v.z)); };
  const glm::vec3 forward = flat(view.forward());
  const glm::vec3 right = flat(view.right());
  const auto& physics = engine::PhysicsWorld::in(scene);
  int best = 0;
  float best_score = -1.0f;
  for (int i = 0; i < static_cast<int>(std::size(kEscapes)); ++i) {
    const Escape& e = kEscapes[i];
    const glm::vec3 dir = glm::normalize(forward * static_cast<float>(e.along) + right * static_cast<float>(e.side));
    const glm::vec3 from = player.position() + dir * 0.5f;  // outside the player's own capsule
    const auto hit = physics.ray_cast(from, dir, kLook);
    const float score = (hit ? hit->distance : kLook) + e.preference;
    if (score > best_score) {
      best_score = score;
      best = i;
    }
  }
  return best;
}

float wrap_degrees(float d) {
  while (d > 180.0f) d -= 360.0f;
  while (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

void AutoPilot::hold(engine::Input& input, int key_index, bool down) {
  if (keys_[key_index] == down) return;
  keys_[key_index] = down;
  down ? input.key_down(kMoveKeys[key_index]) : input.key_up(kMoveKeys[key_index]);
}

void AutoPilot::restart(engine::Input& input) {
  for (int i = 0; i < 5; ++i) hold(input, i, false);
  if (firing_) input.pointer_button(engine::PointerButton::Left, false);
  *this = AutoPilot{};
}

void AutoPilot::before_frame(engine::Engine& engine, engine::Input& input) {
  engine::Scene* scene = engine.scene();
  if (scene == nullptr || finished_) return;
  ++frames_;
  if (const GamEPlaY* flow = scene->find_first<GamEPlaY>()) {
    if (flow->screenNo != GamEPlaY::kPlayScreen) {
      finished_ = flow->screenNo == GamEPlaY::kClearedScreen || flow->screenNo == GamEPlaY::kFailedScreen;
      cleared_ = flow->screenNo == GamEPlaY::kClearedScreen;
      if (firing_) input.pointer_button(engine::PointerButton::Left, false);
      firing_ = false;
      return;
    }
  }
  // The mouse turns the view, as Tab does on the desktop.
  if (!mouse_look_on_) {
    for (touch::LookPad* pad : scene->find_all<touch::LookPad>()) pad->mouse = true;
    mouse_look_on_ = !scene->find_all<touch::LookPad>().empty();
  }
  const engine::Camera* camera = engine::Camera::main_of(*scene);
  const engine::Object* player = scene->find_with_tag("Player");
  if (camera == nullptr || player == nullptr) return;
  const glm::vec3 eye = camera->object().position();
  // Shots leave from the muzzle, below and beside the eye: a creature counts as in sight only
  // when the line of fire is clear too, not only the view past a corner.
  const CrosshairAim* aim = scene->find_first<CrosshairAim>();
  const engine::Object* muzzle = aim != nullptr ? aim->spawnPoint.get() : nullptr;

  // Where to look: the nearest living creature that the eye can see and the rifle can hit.
  engine::Object* best = nullptr;
  float best_distance = std::numeric_limits<float>::max();
  engine::Object* unseen = nullptr;  // the nearest one out of sight: walk towards it
  float unseen_distance = std::numeric_limits<float>::max();
  auto& physics = engine::PhysicsWorld::in(*scene);
  for (EnemyPower* creature : scene->find_all<EnemyPower>()) {
    const enemycontroller* ec = creature->object().get<enemycontroller>();
    if (ec == nullptr || ec->die) continue;
    engine::Object& root = creature->object();
    const glm::vec3 chest = root.position() + glm::vec3(0, 1.3f, 0);
    const float d = glm::distance(eye, chest);
    if (d >= best_distance && d >= unseen_distance) continue;
    const auto in_line = [&](glm::vec3 from) {
      const auto hit = physics.ray_cast(from, chest - from, glm::distance(from, chest) + 0.5f);
      return hit && hit->object().get_in_parent<EnemyPower>() == creature;
    };
    const bool seen = in_line(eye) && (muzzle == nullptr || in_line(muzzle->position()));
    if ((seen || d < 4.0f) && d < best_distance) {
      best = &root;
      best_distance = d;
    } else if (!seen && d < unseen_distance) {
      unseen = &root;
      unseen_distance = d;
    }
  }
  // Nothing in sight: go after the nearest one along the level's paths, sidestepping what
  // still blocks the way. With none left, go back to open ground: where the level started.
  if (!has_home_) home_ = player->position();
  has_home_ = true;
  const bool going_home = best == nullptr && unseen == nullptr && glm::distance(player->position(), home_) > 3.0f;
  const bool searching = best == nullptr && (unseen != nullptr || going_home);
  if (frames_ % 40 == 0) {
    // Blocked while walking: turn away from the goal for a while and walk round.
    const bool stuck = searching && glm::distance(player->position(), last_position_) < 0.6f;
    last_position_ = player->position();
    if (stuck && sidestep_frames_ == 0) {
      sidestep_frames_ = 100;
      sidestep_left_ = !sidestep_left_;
    }
  }
  if (sidestep_frames_ > 0) --sidestep_frames_;
  std::optional<glm::vec3> look_point;
  if (best != nullptr) {
    look_point = best->position() + glm::vec3(0, 1.35f, 0);
  } else if (searching) {
    // Walk the level's own paths towards the goal, looking at the next corner.
    const glm::vec3 goal = unseen != nullptr ? unseen->position() : home_;
    if (frames_ % 30 == 0 || path_.empty()) {
      if (const engine::NavMesh* mesh = engine::Navigation::in(*scene).mesh())
        path_ = mesh->find_path(player->position(), goal);
    }
    while (!path_.empty() && glm::distance(glm::vec2(path_.front().x, path_.front().z),
                                           glm::vec2(player->position().x, player->position().z)) < 0.8f) {
      path_.erase(path_.begin());
    }
    // No path found: head straight for it, and let the sidestep find a way round.
    look_point = path_.empty() ? goal + glm::vec3(0, eye.y - goal.y, 0)
                               : path_.front() + glm::vec3(0, eye.y - path_.front().y, 0);
  }
  // Keep away from creatures that come close: back off at a run (running backwards leaves
  // the rifle free to fire), the way that has the most room, so as not to be pinned to a wall.
  // A launcher fires once a load and reloads slowly: it keeps more room than a rifle.
  const float keep_away = scene->find_first<RocketLauncherScriptKTSR>() != nullptr ? kRocketRoom : 6.0f;
  const bool close = best != nullptr && best_distance < keep_away;
  if (close && (frames_ % 15 == 0 || !backing_off_)) escape_ = roomiest_escape(*scene, *player, camera->object());
  backing_off_ = close;
  const Escape& way = kEscapes[escape_];
  hold(input, 0, close && way.along < 0);
  hold(input, 1, close && way.side < 0);
  hold(input, 2, close && way.side > 0);
  hold(input, 3, close && way.along <= 0);  // W with Left Shift would run, and a running rifle cannot fire
  hold(input, 4, searching || (close && way.along > 0));

  bool aligned = false;
  if (look_point) {
    // The rig turns its shots toward what the crosshair covers: aim at the body itself.
    const glm::vec3 to = *look_point - eye;
    const float detour = (best == nullptr && sidestep_frames_ > 0) ? (sidestep_left_ ? -70.0f : 70.0f) : 0.0f;
    const float want_yaw = glm::degrees(std::atan2(to.x, to.z)) + detour;
    const float want_pitch = -glm::degrees(std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)));
    const glm::vec3 f = camera->object().forward();
    const float have_yaw = glm::degrees(std::atan2(f.x, f.z));
    const float have_pitch = -glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
    const float dyaw = std::clamp(wrap_degrees(want_yaw - have_yaw), -kMaxTurnDegreesPerFrame, kMaxTurnDegreesPerFrame);
    const float dpitch = std::clamp(want_pitch - have_pitch, -kMaxTurnDegreesPerFrame, kMaxTurnDegreesPerFrame);
    const touch::LookPad* pad = scene->find_first<touch::LookPad>();
    const float degrees_per_pixel = engine::Input::kPointerAxisPerPixel * (pad != nullptr ? pad->mouse_sensitivity : 1.0f);
    // Pointer movement right turns right; pointer movement down looks down.
    input.pointer_delta({dyaw / degrees_per_pixel, dpitch / degrees_per_pixel});
    const float within = best == nullptr
                             ? 0.0f
                             : std::max(kFireWithinDegrees, glm::degrees(std::atan(kBodyHalfWidth / best_distance)));
    aligned = best != nullptr && std::abs(wrap_degrees(want_yaw - have_yaw)) < within &&
              std::abs(want_pitch - have_pitch) < within;
  }
  // A click per shot: down when on target, up in the next frame.
  if (firing_) {
    input.pointer_button(engine::PointerButton::Left, false);
    firing_ = false;
  } else if (aligned) {
    input.pointer_button(engine::PointerButton::Left, true);
    firing_ = true;
  }
  // Between fights, top the magazine up: a small magazine runs dry in the next fight. With
  // the nearest creature still far off, a magazine that is down to half is refilled too.
  const bool far_off = best == nullptr || best_distance > 15.0f;
  if (far_off && frames_ % 30 == 0) {
    if (const WeaponCommon* weapon = scene->find_first<WeaponCommon>()) {
      const int low = best == nullptr ? weapon->ammo : (weapon->ammo + 1) / 2;
      if (weapon->current_ammo() < low && !weapon->reloading()) {
        input.key_down(engine::Key::R);
        input.key_up(engine::Key::R);
      }
    }
  }
}

}  // namespace app
