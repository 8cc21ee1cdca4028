#pragma once
// What a view draws of the scene's mesh renderers, built on the CPU with no GL: the ones
// inside its frustum, each at its level of detail, gathered into batches of one mesh and one
// material state (the GL back end draws a batch in one instanced call). Batches come in
// draw order: opaque before transparent, grouped by material state, then by mesh, so
// that the back end changes textures and settings as seldom as it can.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/components.hpp"
#include "engine/render/level_of_detail.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// How a camera sees the scene.
struct ViewInfo {
  glm::mat4 view_proj{1.0f};
  glm::vec3 eye{0.0f};
  float tan_half_fov = 0.57735f;  // of the vertical field of view: a scope's zoom narrows it
  float pixels_high = 720.0f;     // of the picture it is drawn into
  std::uint32_t layer_mask = kLayerWorld;
};

// `camera`'s view into a picture `pixels_high` tall and `aspect` times as wide.
ViewInfo view_of(const Camera& camera, float aspect, float pixels_high);

// The per-copy data of an instanced draw.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};

// Transparent, unlit, texture, emission, rim, world uv, mesh: the draw order.
using BatchKey = std::tuple<bool, bool, const Texture*, float, float, float, const Mesh*>;

struct MeshBatch {
  MeshPtr mesh;
  TexturePtr texture;
  bool transparent = false;
  bool unlit = false;
  float emission = 0.0f;
  float rim = 0.0f;
  float world_uv = 0.0f;
  std::vector<MeshInstance> instances;
};

class MeshBatches {
 public:
  // The active renderers of `view`'s layers inside its frustum. Each one's level of detail
  // is chosen here from the size it shows at, and kept on the renderer for the next frame.
  void collect_for_view(const RendererList& renderers, const ViewInfo& view, const LodSettings& lod = {});
  // The renderers that cast the sun's shadows (opaque, lit, in the world layer) inside the
  // box `shadow_view_proj` maps to clip space, each at the level its camera last chose; one
  // batch per mesh (the shadow map takes depth alone, so materials do not part them).
  void collect_shadow_casters(const RendererList& renderers, const glm::mat4& shadow_view_proj);

  // In draw order; a batch that nothing filled this time has no instances.
  const std::map<BatchKey, MeshBatch>& batches() const { return batches_; }
  int instance_count() const { return instances_; }
  int culled_count() const { return culled_; }  // renderers of the view's layers left out by its frustum
  // Forgets the batches nothing filled this time (their meshes may then go).
  void drop_empty();

 private:
  void begin();
  // Into the batch of its material state, or with `by_mesh_only` into its mesh's one batch.
  void add(const MeshRenderer& r, const MeshPtr& mesh, const glm::mat4& model, bool transparent, bool by_mesh_only);

  std::map<BatchKey, MeshBatch> batches_;  // kept between frames: their instance storage is reused
  int instances_ = 0;
  int culled_ = 0;
};

}  // namespace engine
