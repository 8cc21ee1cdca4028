#include "game/PoseCulling.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/components.hpp"
#include "game/enemycontroller.hpp"
#include "packages/props.hpp"

namespace {

// A place whose surroundings' hit zones may be looked for before the next pose.
struct Hazard {
  glm::vec3 at;
  float reach_squared;
};

}  // namespace

void PoseCulling::update() {
  held_ = 0;
  posed_ = 0;
  if (!cull) return;  // nothing held: every animator poses
  const engine::Camera* camera = engine::Camera::main_of(scene());
  if (camera == nullptr) return;
  const engine::Object& eye = camera->object();
  const glm::vec3 from = eye.position();
  const glm::vec3 ahead = eye.forward();
  // The cone through the view's corners, widened by the margin.
  const float aspect = static_cast<float>(engine().screen_width()) / static_cast<float>(engine().screen_height());
  const float half_height = std::tan(glm::radians(std::clamp(camera->field_of_view, 1.0f, 179.0f)) * 0.5f);
  const float half_corner = std::atan(half_height * std::sqrt(1.0f + aspect * aspect));
  const float cone = std::min(half_corner + glm::radians(std::max(view_margin_degrees, 0.0f)), glm::pi<float>());
  const float cos_cone = std::cos(cone);
  const float sin_cone = std::sin(cone);

  std::vector<Hazard> hazards;
  const float flight = std::max(lookahead_seconds, 2.0f * static_cast<float>(engine().clock().delta_seconds()));
  for (const engine::RigidBody* body : scene().find_all<engine::RigidBody>()) {
    if (body->kinematic) continue;
    const float reach = hazard_radius + glm::length(body->velocity()) * flight;
    hazards.push_back({body->object().position(), reach * reach});
  }
  const float blast_squared = hazard_radius * hazard_radius;
  for (const props::ExplosiveBarrel* barrel : scene().find_all<props::ExplosiveBarrel>()) {
    if (!barrel->exploded()) hazards.push_back({barrel->object().position(), blast_squared});
  }
  for (const props::GasTank* tank : scene().find_all<props::GasTank>()) {
    if (!tank->exploded()) hazards.push_back({tank->object().position(), blast_squared});
  }

  auto matters = [&](const glm::vec3& root) {
    const glm::vec3 to = root + glm::vec3(0, 1, 0) - from;
    const float distance = glm::length(to);
    if (distance <= near_radius || distance <= creature_radius) return true;
    // In view when the angle off the axis is at most the cone's plus the sphere's own half
    // angle a (sin a = radius / distance): compared as cosines, cos(cone + a) spelled out.
    const float sin_a = creature_radius / distance;
    if (cone >= glm::half_pi<float>() && sin_a >= sin_cone) return true;  // cone + a reaches all round
    const float cos_widest = cos_cone * std::sqrt(1.0f - sin_a * sin_a) - sin_cone * sin_a;
    if (glm::dot(to, ahead) >= distance * cos_widest) return true;
    return std::any_of(hazards.begin(), hazards.end(), [&root](const Hazard& h) {
      const glm::vec3 d = root - h.at;
      return glm::dot(d, d) <= h.reach_squared;
    });
  };
  for (enemycontroller* creature : scene().find_all<enemycontroller>()) {
    engine::Animator* animator = creature->animator();
    if (animator == nullptr) continue;  // not started yet: it poses
    const bool pose = matters(creature->object().position());
    animator->hold_pose = !pose;
    ++(pose ? posed_ : held_);
  }
}
