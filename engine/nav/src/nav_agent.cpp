/*
 * Hands one object's destination to its scene's shared crowd and reads the resulting motion back.
 * The agent registers on awake, re-registers when its object changes scene and leaves on destroy.
 * Its crowd slot comes later, in the frame update, so while crowd_index_ is negative a destination
 * only waits in request_pending_.
 */
#include "engine/nav/nav_agent.hpp"

#include <cmath>

#include <recastnavigation/DetourCrowd.h>

#include "engine/core/object.hpp"
#include "engine/nav/navigation.hpp"

namespace engine {

void NavAgent::awake() { Navigation::in(scene()).add(*this); }

void NavAgent::on_destroy() {
  if (navigation_ != nullptr) navigation_->remove(*this);
}

void NavAgent::on_scene_handover(Scene&) {
  if (navigation_ != nullptr) navigation_->remove(*this);
  Navigation::in(scene()).add(*this);
}

bool NavAgent::set_destination(const glm::vec3& target) {
  if (!active_and_enabled() || navigation_ == nullptr || navigation_->crowd() == nullptr) return false;
  destination_ = target;
  has_destination_ = true;
  request_pending_ = true;
  if (crowd_index_ >= 0) navigation_->issue_request(*this);
  // issue_request clears the flag when no polygon lies near the target or the crowd refuses it, so
  // this can return false.
  return has_destination_;
}

bool NavAgent::has_path() const { return has_destination_ && active_and_enabled(); }

void NavAgent::reset_path() {
  has_destination_ = false;
  request_pending_ = false;
  if (crowd_index_ >= 0 && navigation_ != nullptr && navigation_->crowd() != nullptr) {
    navigation_->crowd()->resetMoveTarget(crowd_index_);
  }
}

float NavAgent::remaining_distance() const {
  if (!has_path()) return 0.0f;
  // Straight-line distance, so a path around a wall is longer than this.
  const glm::vec3 d = destination_ - object().position();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

glm::vec3 NavAgent::velocity() const {
  if (crowd_index_ < 0 || navigation_ == nullptr || navigation_->crowd() == nullptr) return glm::vec3(0.0f);
  const dtCrowdAgent* ag = navigation_->crowd()->getAgent(crowd_index_);
  return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

}  // namespace engine
