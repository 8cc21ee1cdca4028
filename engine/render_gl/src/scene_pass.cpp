#include "scene_pass.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/render_gl/renderer.hpp"

namespace engine {
namespace {

// Our world looks down +Z with Y up; GL's eye space looks down -Z: mirror Z in the view.
glm::mat4 view_of(const Object& camera) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position()) * glm::mat4_cast(camera.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

}  // namespace

void ScenePass::begin_frame(const RenderWorld& world) {
  world_ = &world;
  cameras_.clear();
  for (Camera* c : world.cameras) {
    if (c->active_and_enabled()) cameras_.push_back(c);
  }
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // The first directional light is the sun; the point lights are sorted per camera.
  sun_direction_ = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
  sun_color_ = glm::vec3(0.0f);
  points_.clear();
  for (const Light* l : world.lights) {
    if (!l->active_and_enabled()) continue;
    if (l->kind == Light::Kind::directional) {
      if (sun_color_ == glm::vec3(0.0f)) {
        sun_direction_ = glm::normalize(l->object().forward());
        sun_color_ = l->color * l->intensity;
      }
    } else {
      points_.push_back(l);
    }
  }
}

glm::mat4 ScenePass::draw(const Camera& cam, float aspect, RenderStats& stats) {
  if (cam.clear_depth_only) glClear(GL_DEPTH_BUFFER_BIT);
  const glm::mat4 projection =
      glm::perspective(glm::radians(std::clamp(cam.field_of_view, 1.0f, 179.0f)), aspect, cam.near_plane, cam.far_plane);
  const glm::mat4 view_proj = projection * view_of(cam.object());
  draw_meshes(cam, view_proj, stats);
  draw_particles(cam, view_proj, stats);
  return view_proj;
}

void ScenePass::draw_meshes(const Camera& cam, const glm::mat4& view_proj, RenderStats& stats) {
  const RenderWorld& world = *world_;
  const glm::vec3 eye = cam.object().position();
  for (auto& [key, batch] : batches_) batch.instances.clear();
  for (const MeshRenderer* r : world.renderers) {
    if (!r->mesh || !r->material || (r->layer & cam.layer_mask) == 0 || !r->active_and_enabled()) continue;
    const Material& m = *r->material;
    // A colour faded below full alpha (a scope overlay fading out) blends, whatever the flag says.
    const bool transparent = m.transparent || m.color.a < 1.0f;
    if (transparent && m.color.a <= 0.0f) continue;
    Batch& batch = batches_[{r->mesh.get(), m.texture.get(), m.unlit, transparent, m.emission}];
    if (batch.instances.empty()) {
      batch.mesh = r->mesh;
      batch.texture = m.texture;
    }
    batch.instances.push_back(Instance{r->object().world_matrix(), m.color});
  }

  const MeshProgram& p = resources_->mesh_program;
  glUseProgram(p.program.id());
  glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3fv(p.camera, 1, glm::value_ptr(eye));
  glUniform3fv(p.sun_direction, 1, glm::value_ptr(sun_direction_));
  glUniform3fv(p.sun_color, 1, glm::value_ptr(sun_color_));
  glUniform3fv(p.ambient, 1, glm::value_ptr(world.ambient));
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
  glActiveTexture(GL_TEXTURE0);
  for (int pass = 0; pass < 2; ++pass) {  // opaque, then transparent
    if (pass == 1) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (auto& [key, batch] : batches_) {
      const auto& [mesh_ptr, texture_ptr, unlit, transparent, emission] = key;
      const std::vector<Instance>& instances = batch.instances;
      if (instances.empty() || transparent != (pass == 1)) continue;
      GpuMesh& gm = resources_->meshes.get(batch.mesh);
      glBindTexture(GL_TEXTURE_2D, resources_->textures.get(batch.texture, resources_->white.id()));
      glUniform1i(p.textured, batch.texture ? 1 : 0);
      glUniform1i(p.unlit, unlit ? 1 : 0);
      glUniform1f(p.emission, emission);
      glBindVertexArray(gm.vao.id());
      glBindBuffer(GL_ARRAY_BUFFER, gm.instances.id());
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                   GL_STREAM_DRAW);
      glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(instances.size()));
      ++stats.draw_calls;
      stats.instances += static_cast<int>(instances.size());
      stats.triangles += gm.index_count / 3 * static_cast<int>(instances.size());
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::draw_particles(const Camera& cam, const glm::mat4& view_proj, RenderStats& stats) {
  const glm::vec3 right = cam.object().right();
  const glm::vec3 up = cam.object().up();
  for (int additive = 0; additive < 2; ++additive) {
    particles_.clear();
    for (const ParticleSystem* ps : world_->particle_systems) {
      if (!ps->active_and_enabled() || (ps->layer & cam.layer_mask) == 0 || ps->additive != (additive == 1)) continue;
      for (const ParticleSystem::Particle& q : ps->particles()) {
        const float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        const float s = ps->size + (ps->end_size - ps->size) * t;
        const glm::vec4 c = ps->color + (ps->end_color - ps->color) * t;
        const glm::vec3 rx = right * s;
        const glm::vec3 uy = up * s;
        particles_.add_quad(q.position - rx + uy, q.position + rx + uy, q.position + rx - uy, q.position - rx - uy,
                            {0, 0}, {1, 1}, c);
      }
    }
    if (particles_.empty()) continue;
    glEnable(GL_BLEND);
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

void ScenePass::collect_garbage() {
  std::erase_if(batches_, [](const auto& e) { return e.second.instances.empty(); });
  resources_->meshes.forget_expired();
  resources_->textures.forget_expired();
}

}  // namespace engine
