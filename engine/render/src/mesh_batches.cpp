/*
 * Groups drawable mesh renderers into instanced batches, for a camera's view or for the sun's
 * shadow map. Both collecting passes empty the batches left from the pass before, test each
 * renderer's bounding sphere against a frustum and hand the survivors to add(), which files them
 * by mesh and material values. The view pass also stores a detail level on each renderer it
 * considers, and the shadow pass reads that level without changing it. Batches that get no
 * instance stay in the map, empty, until drop_empty() removes them.
 */
#include "engine/render/mesh_batches.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.hpp"
#include "engine/render/frustum.hpp"

namespace engine {

ViewInfo view_of(const Camera& camera, float aspect, float pixels_high) {
  const Object& o = camera.object();
  // The clamp keeps the tangent of the half angle finite and above zero: at 180 degrees the half
  // angle would be 90, where the tangent has no value.
  const float fov = glm::radians(std::clamp(camera.field_of_view, 1.0f, 179.0f));
  const glm::mat4 projection = glm::perspective(fov, aspect, camera.near_plane, camera.far_plane);
  // Our world looks down +Z with Y up; GL's eye space looks down -Z: mirror Z in the view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), o.position()) * glm::mat4_cast(o.rotation());
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
  return ViewInfo{projection * view, o.position(), std::tan(fov * 0.5f), pixels_high, camera.layer_mask};
}

namespace {

// A colour faded below full alpha (a scope overlay fading out) blends, whatever the flag says.
bool blends(const Material& m) { return m.transparent || m.color.a < 1.0f; }

// The mesh and material tests must come first in both passes: blends(), bounds_of() and add()
// dereference them unchecked.
bool drawable(const MeshRenderer& r) { return r.mesh && r.material && r.active_and_enabled(); }

}  // namespace

void MeshBatches::begin() {
  // Only the instances go; the map entries and the vectors' capacity remain, so a similar next
  // frame allocates little.
  for (auto& [key, batch] : batches_) batch.instances.clear();
  instances_ = 0;
  culled_ = 0;
}

void MeshBatches::add(const MeshRenderer& r, const MeshPtr& mesh, const glm::mat4& model, bool transparent,
                      bool by_mesh_only) {
  const Material& m = *r.material;
  // Colour is left out of the key because it travels with each instance: a red and a blue copy
  // share one draw. A mesh-only key blanks the material fields, so casters of one mesh meet in one
  // batch.
  const BatchKey key = by_mesh_only
                           ? BatchKey{false, false, nullptr, 0.0f, 0.0f, 0.0f, mesh.get()}
                           : BatchKey{transparent, m.unlit, m.texture.get(), m.emission, m.rim, m.world_uv, mesh.get()};
  MeshBatch& batch = batches_[key];
  // Empty means either just created by the lookup or cleared by begin(). In a mesh-only batch
  // these values are merely those of the first caster.
  if (batch.instances.empty()) {
    batch.mesh = mesh;
    batch.texture = m.texture;
    batch.transparent = transparent;
    batch.unlit = m.unlit;
    batch.emission = m.emission;
    batch.rim = m.rim;
    batch.world_uv = m.world_uv;
  }
  batch.instances.push_back(MeshInstance{model, m.color});
  ++instances_;
}

void MeshBatches::collect_for_view(const RendererList& renderers, const ViewInfo& view, const LodSettings& lod) {
  begin();
  const Frustum frustum(view.view_proj);
  for (MeshRenderer* r : renderers) {
    if ((r->layer & view.layer_mask) == 0 || !drawable(*r)) continue;
    const bool transparent = blends(*r->material);
    // A fully faded renderer is dropped before the level choice, so it keeps its old level and
    // does not count as culled.
    if (transparent && r->material->color.a <= 0.0f) continue;
    const glm::mat4& model = r->object().world_matrix();
    const BoundingSphere bounds = world_bounds(bounds_of(*r->mesh), model);
    // The level is kept up to date out of view too: the shadow pass draws at it.
    const int coarsest = static_cast<int>(r->mesh->coarser.size());
    if (coarsest > 0) {
      const float size = screen_size(bounds.radius, glm::distance(bounds.centre, view.eye), view.tan_half_fov,
                                     view.pixels_high);
      r->detail_level = choose_level_of_detail(size, r->detail_level, coarsest, lod);
    }
    if (!frustum.intersects(bounds)) {
      ++culled_;
      continue;
    }
    add(*r, mesh_at_level(r->mesh, r->detail_level), model, transparent, false);
  }
}

void MeshBatches::collect_shadow_casters(const RendererList& renderers, const glm::mat4& shadow_view_proj) {
  begin();
  const Frustum box(shadow_view_proj);
  for (const MeshRenderer* r : renderers) {
    // Unlit and blending materials cast no shadow.
    if ((r->layer & kLayerWorld) == 0 || !drawable(*r) || r->material->unlit || blends(*r->material)) continue;
    const glm::mat4& model = r->object().world_matrix();
    if (!box.intersects(world_bounds(bounds_of(*r->mesh), model))) {
      ++culled_;
      continue;
    }
    // Depth alone: every copy of a mesh in one draw, whatever its material.
    add(*r, mesh_at_level(r->mesh, r->detail_level), model, false, true);
  }
}

void MeshBatches::drop_empty() {
  std::erase_if(batches_, [](const auto& e) { return e.second.instances.empty(); });
}

}  // namespace engine
