#pragma once
// The navigation of a scene: its mesh and a DetourCrowd that moves every active, enabled
// agent along it. The crowd runs once per frame, after every component's update, with the
// frame's scaled time (so time scale 0 holds every agent). Agents write their position
// (and turn to face where they walk) back to their objects.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.hpp"
#include "engine/core/scene_system.hpp"
#include "engine/nav/nav_mesh.hpp"

class dtCrowd;

namespace engine {

class NavAgent;
class Scene;

class Navigation final : public SceneSystem {
 public:
  static constexpr int kMaxAgents = 2048;         // a crowd of 2000 creatures fits
  static constexpr float kMaxAgentRadius = 2.0f;  // [Units: wu]
  // The most frames an agent may go unsteered between two steerings (NavAgent::steer_every).
  static constexpr int kMaxSteerEvery = 3;

  // The scene's navigation, made on first use.
  static Navigation& in(Scene& scene);

  explicit Navigation(Scene& scene);
  ~Navigation() override;

  // Builds the mesh from the static, solid colliders of the scene's active objects (level
  // geometry: ground, walls, cover). Agents already placed join the new mesh.
  Status build_from_scene(const NavBuildSettings& settings = {});
  // Starts the same build on another thread, from the colliders as they are now, so that the
  // mesh is baked (or read back) while the start goes on; build_from_scene() then takes it,
  // waiting for it if need be, when the geometry and settings are still the same, and builds
  // anew otherwise.
  void prepare_from_scene(const NavBuildSettings& settings = {});
  // Builds the mesh from the given world-space triangles. With a data folder lent to the
  // engine, a mesh baked before from the same triangles and settings is loaded from it
  // instead, and a new bake is kept there.
  Status build(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
               const NavBuildSettings& settings = {});
  const NavMesh* mesh() const { return mesh_.get(); }
  // True when the current mesh was loaded from the data folder rather than baked.
  bool mesh_was_kept() const { return mesh_was_kept_; }

  // The mesh point nearest to `position` within `max_distance`, in `area_mask`.
  std::optional<glm::vec3> sample_position(const glm::vec3& position, float max_distance, unsigned area_mask = ~0u) const;

  void frame_update(Scene& scene) override;
  std::size_t agent_count() const { return agents_.size(); }
  dtCrowd* crowd() const { return crowd_.get(); }

 private:
  friend class NavAgent;
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  void add(NavAgent& agent);
  void remove(NavAgent& agent);
  void join_crowd(NavAgent& agent);
  void leave_crowd(NavAgent& agent);
  void issue_request(NavAgent& agent);
  struct OnMesh {
    unsigned int ref = 0;  // the polygon, 0 for none near
    std::array<float, 3> point{};
  };
  // The mesh point nearest to a destination, remembered for the next asks of the same one.
  OnMesh destination_on_mesh(const glm::vec3& destination);
  // Holds the agents whose turn this frame is not out of the crowd's steering (they stay
  // obstacles to the others); returns them to it after the update, carried on at their
  // velocity.
  void hold_agents_out_of_turn();
  void carry_held_agents(float dt);

  struct Baked {
    std::unique_ptr<NavMesh> mesh;
    bool kept = false;  // read back from the data folder
  };
  struct Geometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
  };
  struct Prepared;
  Geometry scene_geometry() const;
  // Loads the mesh of `key` from `folder`, else bakes it (and keeps it there). Any thread.
  static Result<Baked> bake(const std::string& folder, std::uint64_t key, const Geometry& geometry,
                            const NavBuildSettings& settings);
  Status use(Baked baked);

  Scene* scene_;
  std::unique_ptr<Prepared> prepared_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavAgent*> agents_;
  struct Nearest {
    bool asked = false;
    glm::vec3 destination{0.0f};
    OnMesh found;
  };
  Nearest nearest_;            // the last destination placed on the mesh
  std::vector<int> held_;      // crowd indices of the agents held out of this frame's steering
  unsigned next_turn_ = 0;     // the turn the next agent added takes
  unsigned crowd_frames_ = 0;  // counts the crowd's updates
  bool mesh_was_kept_ = false;
};

}  // namespace engine
