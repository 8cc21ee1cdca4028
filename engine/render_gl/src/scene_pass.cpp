/*
 * Draws the 3D scene once per camera into whatever framebuffer is bound. begin_frame gathers the
 * active cameras and lights for the frame, and it must run before draw, which reads them through
 * members and the stored world pointer. Each draw collects the view's batches, makes the sun's
 * shadow map if the frame has none yet, then draws opaque meshes, sky, transparent meshes and
 * particles. The steps hand over GL state by convention: each leaves depth writes on, blending off
 * and culling on for the next.
 */
#include "scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/shadow_box.hpp"
#include "engine/render/surface_textures.hpp"
#include "engine/render_gl/renderer.hpp"

namespace engine {

// Keeps plain pointers to the world, its cameras and its lights, so these must stay alive until
// the frame's last draw.
void ScenePass::begin_frame(const RenderWorld& world, double time_seconds) {
  world_ = &world;
  time_ = time_seconds;
  shadows_ready_ = false;
  if (world.sky_gradient && !clouds_) clouds_ = surface_texture(Surface::clouds);
  cameras_.clear();
  for (Camera* c : world.cameras) {
    if (c->active_and_enabled()) cameras_.push_back(c);
  }
  // Cameras with equal depth keep the world's order, so which picture ends up on top does not
  // change between frames.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // The first directional light is the sun; the point lights are sorted per camera.
  sun_direction_ = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
  sun_color_ = glm::vec3(0.0f);
  points_.clear();
  for (const Light* l : world.lights) {
    if (!l->active_and_enabled()) continue;
    if (l->kind == Light::Kind::directional) {
      // Black doubles as the mark for "no sun yet". A directional light with zero intensity leaves
      // it black, so the next directional light can still become the sun.
      if (sun_color_ == glm::vec3(0.0f)) {
        sun_direction_ = glm::normalize(l->object().forward());
        sun_color_ = l->color * l->intensity;
      }
    } else {
      points_.push_back(l);
    }
  }
}

// Returns the view-projection matrix so that the caller can place its world-space canvases with
// the very same view.
glm::mat4 ScenePass::draw(const Camera& cam, float aspect, int pixels_high, RenderStats& stats) {
  // Keeps the colours of the cameras before it but forgets their depth, so this camera's meshes
  // cannot be hidden by theirs. The clear only works while depth writes are on.
  if (cam.clear_depth_only) glClear(GL_DEPTH_BUFFER_BIT);
  const ViewInfo view = view_of(cam, aspect, static_cast<float>(pixels_high));
  view_batches_.collect_for_view(world_->renderers, view);
  // The sun's shadows are drawn once a frame, around the first camera that sees the world.
  if (shadow_size_ > 0 && !shadows_ready_ && !cam.clear_depth_only && (cam.layer_mask & kLayerWorld) != 0) {
    // Must come before draw_meshes, which reads the matrix and the ready flag. Cameras drawn
    // earlier in the frame get no shadows; later ones reuse this map.
    draw_shadow_map(view, cam, stats);
  }
  draw_meshes(cam, view.view_proj, stats);
  draw_particles(cam, view.view_proj, stats);
  return view.view_proj;
}

// Replaces the mesh's whole instance buffer, so batches sharing a mesh must each upload right
// before their own draw. The vertex array stays bound for that draw.
void ScenePass::upload_instances(const MeshBatch& batch, GpuMesh& gm) {
  glBindVertexArray(gm.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, gm.instances.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Instance)), batch.instances.data(),
               GL_STREAM_DRAW);
}

void ScenePass::draw_shadow_map(const ViewInfo& view, const Camera& cam, RenderStats& stats) {
  ShadowMap& map = resources_->shadow_map;
  if (!map.ensure(shadow_size_)) {
    shadow_size_ = 0;  // this context cannot: no shadows from now on
    return;
  }
  // Kept in a member because draw_meshes must look shadows up with the same matrix that the map
  // was drawn with.
  shadow_matrix_ = sun_shadow_view_proj(view.eye, cam.object().forward(), sun_direction_, map.size);
  shadow_batches_.collect_shadow_casters(world_->renderers, shadow_matrix_);

  // The target may be the reduced-resolution framebuffer rather than the default one, so the
  // binding and viewport are read here and put back at the end.
  GLint previous = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer.id());
  glViewport(0, 0, map.size, map.size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides of a triangle write depth, so open or thin meshes cast shadows whichever side faces
  // the sun.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depth slightly away from the sun, more on steep slopes, so that lit surfaces do
  // not shadow themselves.
  glPolygonOffset(1.5f, 2.0f);
  const DepthProgram& p = resources_->depth_program;
  glUseProgram(p.program.id());
  glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(shadow_matrix_));
  for (const auto& [key, batch] : shadow_batches_.batches()) {
    if (batch.instances.empty()) continue;
    GpuMesh& gm = resources_->meshes.get(batch.mesh);
    upload_instances(batch, gm);
    glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++stats.draw_calls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  shadows_ready_ = true;
}

namespace {

// Sets uniforms of the program in use, so glUseProgram must come first with the program that these
// locations belong to.
void set_grade(const GradeUniforms& g, const RenderWorld& world) {
  glUniform1i(g.tone_mapping, world.tone_mapping ? 1 : 0);
  glUniform1f(g.exposure, world.exposure);
  glUniform1f(g.saturation, world.saturation);
  glUniform3fv(g.tint, 1, glm::value_ptr(world.tint));
}

}  // namespace

void ScenePass::draw_sky(const glm::mat4& view_proj, RenderStats& stats) {
  const RenderWorld& world = *world_;
  const SkyProgram& p = resources_->sky_program;
  glUseProgram(p.program.id());
  const glm::mat4 inverse = glm::inverse(view_proj);
  glUniformMatrix4fv(p.inverse_view_proj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(p.zenith, 1, glm::value_ptr(world.sky_color));
  glUniform3fv(p.horizon, 1, glm::value_ptr(world.horizon_color));
  // Keeps the sun's hue but not its brightness: (3, 0, 4) has length 5 and becomes (0.72, 0,
  // 0.96). Black is handled apart because normalizing it would divide by zero.
  const glm::vec3 sun = sun_color_ == glm::vec3(0.0f) ? glm::vec3(0.0f) : glm::normalize(sun_color_) * 1.2f;
  glUniform3fv(p.sun_direction, 1, glm::value_ptr(sun_direction_));
  glUniform3fv(p.sun_color, 1, glm::value_ptr(sun));
  glUniform3fv(p.cloud_color, 1, glm::value_ptr(world.cloud_color));
  glUniform1f(p.cloud_cover, world.cloud_cover);
  // Wraps every 250 seconds, so 300 seconds gives 0.2. The remainder is taken in double, before
  // the cast, so long running times lose no precision.
  const float drift = static_cast<float>(std::fmod(time_ * 0.004, 1.0));
  glUniform2f(p.cloud_drift, drift, drift * 0.4f);
  set_grade(p.grade, world);
  glBindTexture(GL_TEXTURE_2D, resources_->textures.get(clouds_, resources_->white.id()));
  // The sky leaves the depth of the opaque meshes untouched, since the transparent ones are still
  // to be tested against it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(resources_->empty_vertex_array.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats.draw_calls;
}

void ScenePass::draw_meshes(const Camera& cam, const glm::mat4& view_proj, RenderStats& stats) {
  const RenderWorld& world = *world_;
  const glm::vec3 eye = cam.object().position();
  const MeshProgram& p = resources_->mesh_program;
  glUseProgram(p.program.id());
  glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3fv(p.camera, 1, glm::value_ptr(eye));
  glUniform3fv(p.sun_direction, 1, glm::value_ptr(sun_direction_));
  glUniform3fv(p.sun_color, 1, glm::value_ptr(sun_color_));
  glUniform3fv(p.ambient, 1, glm::value_ptr(world.ambient));
  // Reorders the shared list for this camera's position. With 11 lights the nearest 8 reach the
  // shader and the other 3 are dropped.
  std::sort(points_.begin(), points_.end(), [&](const Light* a, const Light* b) {
    return glm::distance(a->object().position(), eye) < glm::distance(b->object().position(), eye);
  });
  const int point_count = static_cast<int>(std::min<std::size_t>(points_.size(), kMaxPointLights));
  glUniform1i(p.point_count, point_count);
  for (int i = 0; i < point_count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const Light& l = *points_[k];
    const glm::vec3 at = l.object().position();
    const glm::vec3 c = l.color * l.intensity;
    glUniform3fv(p.point_position[k], 1, glm::value_ptr(at));
    glUniform3fv(p.point_color[k], 1, glm::value_ptr(c));
    glUniform1f(p.point_range[k], l.range);
  }
  glUniform3fv(p.fog_color, 1, glm::value_ptr(world.fog_color));
  glUniform2f(p.fog_range, world.fog_start, world.fog_end);
  glUniform1i(p.fog, world.fog ? 1 : 0);
  set_grade(p.grade, world);
  glUniform1i(p.shadows, shadows_ready_ ? 1 : 0);
  if (shadows_ready_) {
    glUniformMatrix4fv(p.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix_));
    glUniform1f(p.shadow_texel, 1.0f / static_cast<float>(resources_->shadow_map.size));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources_->shadow_map.texture.id());
  }
  // Binding acts on the active unit; without this switch the mesh textures would replace the
  // shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
  for (int pass = 0; pass < 2; ++pass) {  // opaque, then the sky behind them, then transparent
    if (pass == 1) {
      // A camera that clears only depth skips the sky, which would paint over the picture already
      // there.
      if (world.sky_gradient && !cam.clear_depth_only) {
        draw_sky(view_proj, stats);
        // draw_sky left its own program in use, and the uniform calls below need the mesh program.
        glUseProgram(p.program.id());
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still hidden by opaque ones but write no depth, so they cannot
      // cut each other out.
      glDepthMask(GL_FALSE);
    }
    // The batches come grouped by material state: set it only when it changes.
    const MeshBatch* last = nullptr;
    for (const auto& [key, batch] : view_batches_.batches()) {
      if (batch.instances.empty() || batch.transparent != (pass == 1)) continue;
      GpuMesh& gm = resources_->meshes.get(batch.mesh);
      // The first batch of each pass sets everything. The second pass relies on this, because the
      // sky has bound the cloud texture in between.
      if (last == nullptr || batch.texture != last->texture) {
        glBindTexture(GL_TEXTURE_2D, resources_->textures.get(batch.texture, resources_->white.id()));
        glUniform1i(p.textured, batch.texture ? 1 : 0);
      }
      if (last == nullptr || batch.unlit != last->unlit) glUniform1i(p.unlit, batch.unlit ? 1 : 0);
      if (last == nullptr || batch.emission != last->emission) glUniform1f(p.emission, batch.emission);
      if (last == nullptr || batch.rim != last->rim) glUniform1f(p.rim, batch.rim);
      if (last == nullptr || batch.world_uv != last->world_uv) glUniform1f(p.world_uv, batch.world_uv);
      last = &batch;
      upload_instances(batch, gm);
      glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.instances.size()));
      ++stats.draw_calls;
      stats.instances += static_cast<int>(batch.instances.size());
      // Three indices make a triangle: 36 indices drawn for 10 instances count as 120.
      stats.triangles += gm.index_count / 3 * static_cast<int>(batch.instances.size());
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Builds camera-facing quads on the CPU from the camera's right and up axes, one draw for blended
// systems and then one for additive ones.
void ScenePass::draw_particles(const Camera& cam, const glm::mat4& view_proj, RenderStats& stats) {
  const glm::vec3 right = cam.object().right();
  const glm::vec3 up = cam.object().up();
  for (int additive = 0; additive < 2; ++additive) {
    particles_.clear();
    for (const ParticleSystem* ps : world_->particle_systems) {
      if (!ps->active_and_enabled() || (ps->layer & cam.layer_mask) == 0 || ps->additive != (additive == 1)) continue;
      for (const ParticleSystem::Particle& q : ps->particles()) {
        // Share of life used up, which blends size and colour. At age 1 of 4 it is 0.25, so a size
        // going from 2 to 1 is 1.75. Size is half the quad's width.
        const float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        const float s = ps->size + (ps->end_size - ps->size) * t;
        const glm::vec4 c = ps->color + (ps->end_color - ps->color) * t;
        const glm::vec3 rx = right * s;
        const glm::vec3 uy = up * s;
        particles_.add_quad(q.position - rx + uy, q.position + rx + uy, q.position + rx - uy, q.position - rx - uy, {0, 0},
                            {1, 1}, c);
      }
    }
    if (particles_.empty()) continue;
    glEnable(GL_BLEND);
    // Additive particles keep all of the colour behind them and add their own, weighted by alpha.
    glBlendFunc(GL_SRC_ALPHA, additive == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(resources_->flat_program.program.id());
    glUniformMatrix4fv(resources_->flat_program.transform, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindTexture(GL_TEXTURE_2D, resources_->soft_dot.id());
    resources_->flat.upload(particles_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles_.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }
}

// Emptied batches may stay in the maps until this runs, which is why the draw loops skip batches
// without instances.
void ScenePass::collect_garbage() {
  view_batches_.drop_empty();
  shadow_batches_.drop_empty();
  resources_->meshes.forget_expired();
  resources_->textures.forget_expired();
}

}  // namespace engine
