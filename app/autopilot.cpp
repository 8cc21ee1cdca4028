#include "autopilot.hpp"

#include <algorithm>
#include <cmath>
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
#include "game/WeaponCommon.hpp"
#include "game/enemycontroller.hpp"
#include "packages/touch_controls.hpp"

namespace app {
namespace {

constexpr float kMaxTurnDegreesPerFrame = 7.0f;  // a quick but human flick
constexpr float kFireWithinDegrees = 0.6f;
constexpr engine::Key kMoveKeys[3] = {engine::Key::S, engine::Key::A, engine::Key::D};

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

void AutoPilot::before_frame(engine::Engine& engine, engine::Input& input) {
  engine::Scene* scene = engine.scene();
  if (scene == nullptr || finished_) return;
  ++frames_;
  if (const GamEPlaY* flow = scene->find_first<GamEPlaY>()) {
    if (flow->screenNo != GamEPlaY::kPlayScreen) {
      finished_ = flow->screenNo == GamEPlaY::kClearedScreen || flow->screenNo == GamEPlaY::kFailedScreen;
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

  // Where to look: the nearest living creature that the eye can see.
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
    auto hit = physics.ray_cast(eye, chest - eye, d + 0.5f);
    const bool seen = hit && hit->object().get_in_parent<EnemyPower>() == creature;
    if ((seen || d < 4.0f) && d < best_distance) {
      best = &root;
      best_distance = d;
    } else if (!seen && d < unseen_distance) {
      unseen = &root;
      unseen_distance = d;
    }
  }
  // Nothing in sight: go after the nearest one along the level's paths, sidestepping what
  // still blocks the way.
  const bool searching = best == nullptr && unseen != nullptr;
  if (searching) input.key_down(engine::Key::W);
  if (!searching && searching_) input.key_up(engine::Key::W);
  searching_ = searching;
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
    const glm::vec3 goal = unseen->position();
    if (frames_ % 30 == 0 || path_.empty()) {
      if (const engine::NavMesh* mesh = engine::Navigation::in(*scene).mesh()) path_ = mesh->find_path(player->position(), goal);
    }
    while (!path_.empty() && glm::distance(glm::vec2(path_.front().x, path_.front().z),
                                           glm::vec2(player->position().x, player->position().z)) < 0.8f) {
      path_.erase(path_.begin());
    }
    // No path found: head straight for it, and let the sidestep find a way round.
    look_point = path_.empty() ? goal + glm::vec3(0, eye.y - goal.y, 0)
                               : path_.front() + glm::vec3(0, eye.y - path_.front().y, 0);
  }
  // Keep away from creatures that come close: back off and step aside.
  const bool close = best != nullptr && best_distance < 6.0f;
  hold(input, 0, close);
  hold(input, 1, close && (frames_ / 90) % 2 == 0);
  hold(input, 2, close && (frames_ / 90) % 2 == 1);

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
    aligned = best != nullptr && std::abs(wrap_degrees(want_yaw - have_yaw)) < kFireWithinDegrees &&
              std::abs(want_pitch - have_pitch) < kFireWithinDegrees;
  }
  // A click per shot: down when on target, up in the next frame.
  if (firing_) {
    input.pointer_button(engine::PointerButton::Left, false);
    firing_ = false;
  } else if (aligned) {
    input.pointer_button(engine::PointerButton::Left, true);
    firing_ = true;
  }
  // Between fights, top the magazine up.
  if (best == nullptr && frames_ % 30 == 0) {
    if (const WeaponCommon* weapon = scene->find_first<WeaponCommon>()) {
      if (weapon->current_ammo() < weapon->ammo / 2) {
        input.key_down(engine::Key::R);
        input.key_up(engine::Key::R);
      }
    }
  }
}

}  // namespace app
