#pragma once
// The 3D part of a frame: the sun's shadow map once, then for each active camera in depth
// order the mesh renderers of its layers (every copy of one mesh, texture and lighting mode
// in one instanced call; opaque first, then the sky behind them, then blended), lit by the
// sun and the nearest point lights, fogged and graded, and then the particles as
// camera-facing quads. Which renderers a view draws, at which level of detail, comes from
// the core (engine/render/mesh_batches.hpp); this pass only uploads and draws the batches.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_batches.hpp"
#include "engine/ui/draw_list.hpp"
#include "gl_resources.hpp"

namespace engine {

class Camera;
class Light;
class RenderWorld;
struct RenderStats;

class ScenePass {
 public:
  explicit ScenePass(Resources& resources) : resources_(&resources) {}

  // Takes the frame's active cameras (in depth order) and lights from `world`; the clouds
  // drift with `time_seconds`.
  void begin_frame(const RenderWorld& world, double time_seconds);
  // The sun's shadow map size a side; 0: no shadows.
  void set_shadow_size(int texels) { shadow_size_ = texels; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Draws what `camera` sees into a picture `pixels_high` tall and `aspect` times as wide;
  // returns its view-projection.
  glm::mat4 draw(const Camera& camera, float aspect, int pixels_high, RenderStats& stats);
  // Lets go of batches no camera used and GPU copies that nobody holds any more.
  void collect_garbage();

 private:
  void upload_instances(const MeshBatch& batch, GpuMesh& gm);
  void draw_shadow_map(const ViewInfo& view, const Camera& camera, RenderStats& stats);
  void draw_sky(const glm::mat4& view_proj, RenderStats& stats);
  void draw_meshes(const Camera& camera, const glm::mat4& view_proj, RenderStats& stats);
  void draw_particles(const Camera& camera, const glm::mat4& view_proj, RenderStats& stats);

  Resources* resources_;
  const RenderWorld* world_ = nullptr;
  std::vector<Camera*> cameras_;
  glm::vec3 sun_direction_{0.0f};
  glm::vec3 sun_color_{0.0f};
  std::vector<const Light*> points_;
  MeshBatches view_batches_;    // what the camera being drawn sees
  MeshBatches shadow_batches_;  // what casts the sun's shadows
  DrawList particles_;          // scratch
  double time_ = 0.0;
  int shadow_size_ = 0;
  bool shadows_ready_ = false;  // the map holds this frame's view from the sun
  glm::mat4 shadow_matrix_{1.0f};
  TexturePtr clouds_;
};

}  // namespace engine
