#include "engine/nav/navigation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/background.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/startup_timings.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_store.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {
namespace {

// How far from an agent or a destination the mesh is searched for its polygon. [Units: wu]
constexpr float kPlacementHalfExtents[3] = {2.0f, 4.0f, 2.0f};
// An agent this close to the end of its path has arrived. [Units: wu]
constexpr float kArrivalDistance = 0.25f;
// An agent with a path that moves less than this in kStallSeconds gives the path up.
constexpr float kHeadway = 0.3f;       // [Units: wu]
constexpr float kStallSeconds = 2.0f;  // [Units: s]
// A destination this close to where the agent's path was planned to is followed without a
// new plan: at least kReplanDistance, more for a far target, whose path changes little.
constexpr float kReplanDistance = 1.0f;   // [Units: wu]
constexpr float kReplanFraction = 0.25f;  // of the agent's distance to its target
// A slid path end this close to the target is on the corridor. [Units: wu]
constexpr float kOnCorridor = 0.05f;

int steer_every_of(const NavAgent& a) { return std::clamp(a.steer_every, 1, Navigation::kMaxSteerEvery); }

// An agent steered in one frame of n gains as much speed a second as one steered every frame.
float acceleration_of(const NavAgent& a) { return a.acceleration * static_cast<float>(steer_every_of(a)); }

dtCrowdAgentParams params_of(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::min(a.radius, Navigation::kMaxAgentRadius);
  p.height = a.height;
  p.maxAcceleration = acceleration_of(a);
  p.maxSpeed = a.speed;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                  DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 1;
  p.separationWeight = 2.0f;
  p.queryFilterType = 0;
  return p;
}

float horizontal_distance(const float* a, const float* b) {
  const float dx = a[0] - b[0];
  const float dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

// Moves the end of the agent's planned path to `on_mesh` (polygon `ref`) without a new plan;
// false when a new plan is needed.
bool follow_target(dtCrowd& crowd, dtNavMeshQuery& query, int index, const glm::vec3& planned_for, dtPolyRef ref,
                   const float* on_mesh) {
  // A chase sets its destination every frame. Planning a new path each time (and resetting
  // the agent's local boundary with it) is most of a crowd's cost, so a target that moved a
  // little from where the path was planned to is followed by sliding the path's end along
  // the mesh; a full plan comes when it moved far, leaves the corridor, or the path does not
  // reach it.
  dtCrowdAgent* ag = crowd.getEditableAgent(index);
  const glm::vec3 to(on_mesh[0], on_mesh[1], on_mesh[2]);
  const glm::vec3 from_agent = to - glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
  const float allowed = std::max(kReplanDistance, kReplanFraction * glm::length(from_agent));
  if (glm::distance(to, planned_for) > allowed) return false;
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
    // A plan is on its way to a target this close: it goes on; the next call slides its end.
    return ag->targetState != DT_CROWDAGENT_TARGET_REQUESTING ||
           crowd.requestMoveTarget(index, ref, on_mesh);  // not planned yet: costs nothing
  }
  if (ag->partial || ag->corridor.getPathCount() == 0 || ag->corridor.getLastPoly() != ag->targetRef) return false;
  if (!ag->corridor.moveTargetPosition(on_mesh, &query, crowd.getFilter(0))) return false;
  const float* reached = ag->corridor.getTarget();
  if (ag->corridor.getLastPoly() != ref || horizontal_distance(reached, on_mesh) > kOnCorridor) return false;
  // Keep the mesh height of the target, which sliding along the surface does not give.
  constexpr int kMaxPath = 256;  // the crowd's corridors hold as many
  dtPolyRef path[kMaxPath];      // setCorridor copies the path: not from itself
  const int count = std::min(ag->corridor.getPathCount(), kMaxPath);
  std::copy(ag->corridor.getPath(), ag->corridor.getPath() + count, path);
  ag->corridor.setCorridor(on_mesh, path, count);
  ag->targetRef = ref;
  for (int k = 0; k < 3; ++k) ag->targetPos[k] = on_mesh[k];
  return true;
}

}  // namespace

void Navigation::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

Navigation& Navigation::in(Scene& scene) {
  if (Navigation* n = scene.system<Navigation>()) return *n;
  return scene.add_system(std::make_unique<Navigation>(scene));
}

// A build started on another thread, and the key of the geometry it started from.
struct Navigation::Prepared {
  Prepared(std::uint64_t k, std::function<Result<Baked>()> w) : key(k), work(std::move(w)) {}
  std::uint64_t key = 0;
  Background<Result<Baked>> work;
};

Navigation::Navigation(Scene& scene) : scene_(&scene) {}

Navigation::~Navigation() {
  for (NavAgent* a : agents_) {
    a->navigation_ = nullptr;
    a->crowd_index_ = -1;
  }
}

Navigation::Geometry Navigation::scene_geometry() const {
  Geometry g;
  for (Collider* c : scene_->find_all<Collider>()) {
    if (c->is_trigger || !c->enabled() || c->object().get_in_parent<RigidBody>() != nullptr) continue;
    c->append_world_triangles(g.vertices, g.indices);
  }
  return g;
}

void Navigation::prepare_from_scene(const NavBuildSettings& settings) {
  Geometry g = scene_geometry();
  const std::uint64_t key = nav_store::key_of(g.vertices, g.indices, settings);
  if (prepared_ && prepared_->key == key) return;
  std::string folder = scene_->engine().data_folder();
  prepared_ = std::make_unique<Prepared>(key, [folder, key, g = std::move(g), settings] {
    const startup::Timed timed("navigation mesh");
    return bake(folder, key, g, settings);
  });
}

Status Navigation::build_from_scene(const NavBuildSettings& settings) {
  Geometry g = scene_geometry();
  const std::uint64_t key = nav_store::key_of(g.vertices, g.indices, settings);
  if (std::unique_ptr<Prepared> prepared = std::move(prepared_); prepared && prepared->key == key) {
    const startup::Timed timed("navigation mesh taken");
    auto baked = prepared->work.take();
    if (!baked) return baked.error();
    return use(std::move(baked.value()));
  }
  return build(g.vertices, g.indices, settings);
}

Status Navigation::build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                         const NavBuildSettings& settings) {
  const startup::Timed timed("navigation mesh");
  // A mesh baked before from the same geometry and settings is loaded from the data folder.
  Geometry g{vertices, indices};
  auto baked = bake(scene_->engine().data_folder(), nav_store::key_of(vertices, indices, settings), g, settings);
  if (!baked) return baked.error();
  return use(std::move(baked.value()));
}

Result<Navigation::Baked> Navigation::bake(const std::string& folder, std::uint64_t key, const Geometry& g,
                                           const NavBuildSettings& settings) {
  Baked baked;
  if (!folder.empty()) baked.mesh = nav_store::load(folder, key, settings);
  baked.kept = baked.mesh != nullptr;
  if (!baked.kept) {
    auto built = NavMesh::build(g.vertices, g.indices, settings);
    if (!built) return built.error();
    baked.mesh = std::move(built.value());
    if (!folder.empty()) {
      if (auto saved = nav_store::save(folder, key, *baked.mesh); !saved) log::warning(saved.error().message);
    }
  }
  return baked;
}

Status Navigation::use(Baked baked) {
  std::unique_ptr<NavMesh> made = std::move(baked.mesh);
  const bool kept = baked.kept;
  for (NavAgent* a : agents_) leave_crowd(*a);
  crowd_.reset();
  nearest_ = {};
  mesh_ = std::move(made);
  mesh_was_kept_ = kept;
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh_->detour_mesh())) {
    crowd_.reset();
    return Error{"cannot start the navigation crowd"};
  }
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(1, &avoidance);
  return Ok{};
}

std::optional<glm::vec3> Navigation::sample_position(const glm::vec3& position, float max_distance,
                                                     unsigned area_mask) const {
  if (!mesh_) return std::nullopt;
  return mesh_->nearest_point(position, max_distance, area_mask);
}

void Navigation::add(NavAgent& agent) {
  agent.navigation_ = this;
  agent.turn_ = next_turn_++;
  agents_.push_back(&agent);
}

void Navigation::remove(NavAgent& agent) {
  leave_crowd(agent);
  std::erase(agents_, &agent);
  agent.navigation_ = nullptr;
}

void Navigation::join_crowd(NavAgent& agent) {
  if (!crowd_ || agent.crowd_index_ >= 0) return;
  const glm::vec3 p = agent.object().position();
  const float pos[3] = {p.x, p.y, p.z};
  const dtQueryFilter* filter = crowd_->getFilter(0);
  dtPolyRef ref = 0;
  float on_mesh[3];
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(pos, kPlacementHalfExtents, filter, &ref, on_mesh)) ||
      ref == 0) {
    return;  // off the mesh: it stays put and tries again next frame
  }
  const dtCrowdAgentParams params = params_of(agent);
  agent.crowd_index_ = crowd_->addAgent(on_mesh, &params);
  if (agent.crowd_index_ < 0) return;
  agent.last_written_ = p;
  if (agent.has_destination_) agent.request_pending_ = true;  // goes on towards its last destination
}

void Navigation::leave_crowd(NavAgent& agent) {
  if (crowd_ && agent.crowd_index_ >= 0) crowd_->removeAgent(agent.crowd_index_);
  agent.crowd_index_ = -1;
}

Navigation::OnMesh Navigation::destination_on_mesh(const glm::vec3& destination) {
  // A chasing crowd asks for the same destination (the player) for every agent in a frame;
  // the answer holds until the mesh changes.
  if (nearest_.asked && nearest_.destination == destination) return nearest_.found;
  const float target[3] = {destination.x, destination.y, destination.z};
  OnMesh found;
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(target, kPlacementHalfExtents, crowd_->getFilter(0),
                                                                &found.ref, found.point.data()))) {
    found.ref = 0;
  }
  nearest_ = {true, destination, found};
  return found;
}

void Navigation::issue_request(NavAgent& agent) {
  agent.request_pending_ = false;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowd_index_);
  const bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                       ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                       ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  if (planned && agent.destination_ == agent.requested_) return;  // the same target again: nothing to do
  const auto [ref, on_mesh] = destination_on_mesh(agent.destination_);
  if (ref == 0) {
    agent.has_destination_ = false;
    return;
  }
  agent.requested_ = agent.destination_;
  if (planned &&
      follow_target(*crowd_, mesh_->detour_query(), agent.crowd_index_, agent.planned_for_, ref, on_mesh.data())) {
    return;
  }
  if (!crowd_->requestMoveTarget(agent.crowd_index_, ref, on_mesh.data())) {
    agent.has_destination_ = false;
    return;
  }
  agent.planned_for_ = glm::vec3(on_mesh[0], on_mesh[1], on_mesh[2]);
}

void Navigation::hold_agents_out_of_turn() {
  // DetourCrowd steers only the agents that walk on the mesh, and keeps every active agent in
  // its grid of neighbours: one marked as crossing a link between polygons (with no crossing
  // going on, so the crowd moves it nowhere) is skipped by every step but stays an obstacle
  // that the others see at its place and velocity.
  held_.clear();
  ++crowd_frames_;
  for (const NavAgent* a : agents_) {
    if (a->crowd_index_ < 0) continue;
    const auto every = static_cast<unsigned>(steer_every_of(*a));
    if (every == 1 || (crowd_frames_ + a->turn_) % every == 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowd_index_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    ag->state = DT_CROWDAGENT_STATE_OFFMESH;
    held_.push_back(a->crowd_index_);
  }
}

void Navigation::carry_held_agents(float dt) {
  for (int index : held_) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // On at its velocity; its next steered frame moves its corridor there along the mesh.
    ag->npos[0] += ag->vel[0] * dt;
    ag->npos[2] += ag->vel[2] * dt;
    // The crowd's own clocks for replanning and path shortening go on as if it were steered.
    ag->targetReplanTime += dt;
    ag->topologyOptTime += dt;
  }
  held_.clear();
}

void Navigation::frame_update(Scene& scene) {
  if (!crowd_) return;
  for (NavAgent* a : agents_) {
    const bool wanted = a->active_and_enabled();
    if (wanted && a->crowd_index_ < 0) join_crowd(*a);
    if (!wanted && a->crowd_index_ >= 0) leave_crowd(*a);
    if (a->crowd_index_ < 0) continue;
    if (a->object().position() != a->last_written_) {  // game code moved it: warp
      leave_crowd(*a);
      join_crowd(*a);
      if (a->crowd_index_ < 0) continue;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowd_index_);
    if (ag->params.maxSpeed != a->speed || ag->params.maxAcceleration != acceleration_of(*a) ||
        ag->params.radius != std::min(a->radius, kMaxAgentRadius)) {
      const dtCrowdAgentParams params = params_of(*a);
      crowd_->updateAgentParameters(a->crowd_index_, &params);
    }
    if (a->request_pending_) issue_request(*a);
  }

  const float dt = static_cast<float>(scene.engine().clock().delta_seconds());
  if (dt <= 0.0f) return;
  hold_agents_out_of_turn();
  crowd_->update(dt, nullptr);
  carry_held_agents(dt);

  for (NavAgent* a : agents_) {
    if (a->crowd_index_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowd_index_);
    Object& o = a->object();
    const glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
    o.set_position(p);
    a->last_written_ = o.position();
    const glm::vec3 v(ag->vel[0], 0.0f, ag->vel[2]);
    if (v.x * v.x + v.z * v.z > 0.01f) {
      // Turn towards the walking direction (forward is +Z), at most turn_speed per second.
      const glm::quat want = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
      const float max_step = glm::radians(a->turn_speed_degrees) * dt;
      const glm::quat have = o.rotation();
      const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(have, want))));
      o.set_rotation(angle <= max_step || angle < 1e-4f ? want : glm::slerp(have, want, max_step / angle));
    }
    if (a->has_destination_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a->has_destination_ = false;
    if (a->has_destination_) {
      if (glm::distance(p, a->progress_from_) > kHeadway) {
        a->progress_from_ = p;
        a->stalled_seconds_ = 0.0f;
      } else if ((a->stalled_seconds_ += dt) >= kStallSeconds) {
        crowd_->resetMoveTarget(a->crowd_index_);
        a->has_destination_ = false;
        a->stalled_seconds_ = 0.0f;
      }
    } else {
      a->progress_from_ = p;
      a->stalled_seconds_ = 0.0f;
    }
    if (a->has_destination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // Arrived at the end of the path (the destination, or the nearest reachable point).
      const float* end = ag->ncorners > 0 ? &ag->cornerVerts[(ag->ncorners - 1) * 3] : ag->targetPos;
      const bool last_corner_is_end = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
      const float arrive = std::max(a->stopping_distance, kArrivalDistance);
      if (last_corner_is_end && horizontal_distance(ag->npos, end) <= arrive) {
        crowd_->resetMoveTarget(a->crowd_index_);
        // Brake at once, as a walker does, instead of coasting past the destination.
        dtCrowdAgent* editable = crowd_->getEditableAgent(a->crowd_index_);
        for (int k = 0; k < 3; ++k) editable->vel[k] = editable->nvel[k] = editable->dvel[k] = 0.0f;
        a->has_destination_ = false;
      }
    }
  }
}

}  // namespace engine
