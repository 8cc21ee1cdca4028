/*
 * Draws the 3D part of a frame, one camera at a time. begin_frame() must run first: it stores the
 * world and gathers the active cameras and lights that later calls read. draw() then sorts the
 * visible renderers into batches, makes the sun's shadow map if this frame has none yet, and draws
 * meshes, sky and particles. The batches feed both the shadow and the mesh draws. The helpers
 * share GL state and put depth writes, culling and blending back after changing them, because the
 * next step or camera counts on it.
 */
#include "scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/surface_textures.hpp"
#include "engine/render_gl/renderer.hpp"

namespace engine {
namespace {

// Our world looks down +Z with Y up; GL's eye space looks down -Z: mirror Z in the view.
glm::mat4 view_of(const Object& camera) {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position()) * glm::mat4_cast(camera.rotation());
  // The inverse brings the world into camera space, and the mirror is applied last: a point 5
  // units ahead, at z = 5, ends at z = -5 where GL expects it. The camera's scale plays no part.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

}  // namespace

void ScenePass::begin_frame(const RenderWorld& world, double time_seconds) {
  // Only the address is kept, so the world must stay alive and in place until the frame's last
  // draw().
  world_ = &world;
  time_ = time_seconds;
  shadows_ready_ = false;
  // The cloud texture is made the first time a gradient sky asks for it and then kept.
  if (world.sky_gradient && !clouds_) clouds_ = surface_texture(Surface::clouds);
  cameras_.clear();
  for (Camera* c : world.cameras) {
    if (c->active_and_enabled()) cameras_.push_back(c);
  }
  // Lower depths are drawn first, so higher ones land on top. The stable sort keeps cameras of
  // equal depth in their listed order from frame to frame.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // The first directional light is the sun; the point lights are sorted per camera.
  sun_direction_ = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
  // Black doubles as "no sun found yet". A directional light whose colour times intensity is zero
  // therefore leaves the place open for the next one.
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
  // Such a camera draws over the picture so far: colour stays, but its meshes are not hidden by
  // the depth of earlier cameras.
  if (cam.clear_depth_only) glClear(GL_DEPTH_BUFFER_BIT);
  const glm::mat4 projection =
      glm::perspective(glm::radians(std::clamp(cam.field_of_view, 1.0f, 179.0f)), aspect, cam.near_plane, cam.far_plane);
  const glm::mat4 view_proj = projection * view_of(cam.object());
  // Must come before the shadow and mesh draws, which both read these batches.
  collect_batches(cam);
  // The sun's shadows are drawn once a frame, around the first camera that sees the world.
  if (shadow_size_ > 0 && !shadows_ready_ && !cam.clear_depth_only && (cam.layer_mask & kLayerWorld) != 0) {
    // The casters are this camera's batches, so a renderer outside its layers casts no shadow.
    // Later cameras in the frame reuse the map.
    draw_shadow_map(cam, stats);
  }
  draw_meshes(cam, view_proj, stats);
  draw_particles(cam, view_proj, stats);
  return view_proj;
}

void ScenePass::collect_batches(const Camera& cam) {
  // Emptying the lists rather than the map keeps the batches and their storage for the next
  // camera.
  for (auto& [key, batch] : batches_) batch.instances.clear();
  for (const MeshRenderer* r : world_->renderers) {
    if (!r->mesh || !r->material || (r->layer & cam.layer_mask) == 0 || !r->active_and_enabled()) continue;
    const Material& m = *r->material;
    // A colour faded below full alpha (a scope overlay fading out) blends, whatever the flag says.
    const bool transparent = m.transparent || m.color.a < 1.0f;
    if (transparent && m.color.a <= 0.0f) continue;
    // The key holds what has to be the same for a whole draw call. Colour and matrix travel per
    // instance instead, so 50 copies of a mesh whose materials differ only in opaque colour still
    // make one draw.
    Batch& batch = batches_[{r->mesh.get(), m.texture.get(), m.unlit, transparent, m.emission, m.world_uv}];
    if (batch.instances.empty()) {
      // The key has raw pointers for comparing; the GPU caches need the owning ones, stored with
      // the first instance.
      batch.mesh = r->mesh;
      batch.texture = m.texture;
    }
    batch.instances.push_back(Instance{r->object().world_matrix(), m.color});
  }
}

void ScenePass::upload_instances(const Batch& batch, GpuMesh& gm) {
  // The vertex array stays bound for the draw that follows. glBufferData replaces the whole store,
  // so the driver need not wait for an earlier draw that still reads the old one.
  glBindVertexArray(gm.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, gm.instances.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(Instance)),
               batch.instances.data(), GL_STREAM_DRAW);
}

void ScenePass::draw_shadow_map(const Camera& cam, RenderStats& stats) {
  ShadowMap& map = resources_->shadow_map;
  if (!map.ensure(shadow_size_)) {
    shadow_size_ = 0;  // this context cannot: no shadows from now on
    return;
  }
  // An orthographic box along the sun, centred ahead of the camera, moved in whole texels
  // so that the shadows' edges hold still while the camera turns and walks.
  constexpr float kRadius = 34.0f;  // [Units: wu]
  constexpr float kDepth = 90.0f;   // [Units: wu]
  glm::vec3 ahead = cam.object().forward();
  // Looking up or down must not move the box, so only the heading counts. Looking straight down
  // leaves no heading, and +Z stands in for it.
  ahead.y = 0.0f;
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  // The centre lies 18.7 units ahead. Under an overhead sun, the box spans from 15.3 units behind
  // the camera to 52.7 in front.
  const glm::vec3 centre = cam.object().position() + ahead * (kRadius * 0.55f);
  // An up vector almost parallel to the sun would leave the rotation around it undefined.
  const glm::vec3 up = std::abs(sun_direction_.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::mat4_cast(look_rotation(sun_direction_, up));
  // The view only rotates; the position goes into the projection's bounds. This keeps the texel
  // grid fixed in the world for a given sun.
  const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(turn);
  glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
  // For a map of 1024, a texel is 68 / 1024 = 0.0664 units, and a centre at x = 10 snaps down to
  // 150 texels, about 9.961.
  const float texel = 2.0f * kRadius / static_cast<float>(map.size);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // The view looks down -Z, so the centre's distance is -c.z, and the range reaches 90 units to
  // either side. With c.z = -20, near is -70 and far is 110; an orthographic near plane may be
  // negative.
  const glm::mat4 projection = glm::ortho(c.x - kRadius, c.x + kRadius, c.y - kRadius, c.y + kRadius, -c.z - kDepth, -c.z + kDepth);
  shadow_matrix_ = projection * view;

  GLint previous = 0;
  GLint viewport[4] = {};
  // The frame may be going to the reduced offscreen target, so both the framebuffer and its
  // viewport are saved rather than assumed.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer.id());
  glViewport(0, 0, map.size, map.size);
  glClear(GL_DEPTH_BUFFER_BIT);
  // With culling off, a surface casts a shadow whichever side faces the sun.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, on top of the bias in the mesh shader,
  // against surfaces shadowing themselves.
  glPolygonOffset(1.5f, 2.0f);
  const DepthProgram& p = resources_->depth_program;
  glUseProgram(p.program.id());
  glUniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(shadow_matrix_));
  for (auto& [key, batch] : batches_) {
    const auto& [mesh_ptr, texture_ptr, unlit, transparent, emission, world_uv] = key;
    if (batch.instances.empty() || unlit || transparent) continue;
    GpuMesh& gm = resources_->meshes.get(batch.mesh);
    upload_instances(batch, gm);
    glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    // Instances and triangles are left out of the statistics here; draw_meshes() counts those.
    ++stats.draw_calls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // Set only once the map is filled, because draw_meshes() takes it as leave to sample.
  shadows_ready_ = true;
}

namespace {

// Sets the program in use, so the caller must have bound the one these locations belong to.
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
  // The shader uses it to turn points on the near and far planes back into world space and so get
  // each pixel's ray.
  const glm::mat4 inverse = glm::inverse(view_proj);
  glUniformMatrix4fv(p.inverse_view_proj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(p.zenith, 1, glm::value_ptr(world.sky_color));
  glUniform3fv(p.horizon, 1, glm::value_ptr(world.horizon_color));
  // Keeps the sun's hue but fixes its strength, so a bright light does not swell the disc: (3, 4,
  // 0) becomes (0.72, 0.96, 0). Black is handled apart because normalising a zero vector divides
  // by zero.
  const glm::vec3 sun = sun_color_ == glm::vec3(0.0f) ? glm::vec3(0.0f) : glm::normalize(sun_color_) * 1.2f;
  glUniform3fv(p.sun_direction, 1, glm::value_ptr(sun_direction_));
  glUniform3fv(p.sun_color, 1, glm::value_ptr(sun));
  glUniform3fv(p.cloud_color, 1, glm::value_ptr(world.cloud_color));
  glUniform1f(p.cloud_cover, world.cloud_cover);
  // The drift grows by 1 in 250 seconds and then wraps. The remainder is taken in double, so a
  // long running time costs no precision in the float.
  const float drift = static_cast<float>(std::fmod(time_ * 0.004, 1.0));
  glUniform2f(p.cloud_drift, drift, drift * 0.4f);
  set_grade(p.grade, world);
  glBindTexture(GL_TEXTURE_2D, resources_->textures.get(clouds_, resources_->white.id()));
  glDepthMask(GL_FALSE);
  // The sky triangle winds counter-clockwise on screen, and with clockwise set as the front it
  // would be culled.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(resources_->empty_vertex_array.id());
  // No vertex data is read: the shader turns IDs 0, 1 and 2 into (-1, -1), (3, -1) and (-1, 3), a
  // triangle that covers the whole frame.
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
  // Nearest first, so that the cut below drops the farthest lights when there are more than the
  // shader's arrays hold.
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
  // Without a map the shader treats all points as reached by the sun, and the matrix and texel
  // size are not read.
  glUniform1i(p.shadows, shadows_ready_ ? 1 : 0);
  if (shadows_ready_) {
    glUniformMatrix4fv(p.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix_));
    glUniform1f(p.shadow_texel, 1.0f / static_cast<float>(resources_->shadow_map.size));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources_->shadow_map.texture.id());
  }
  // The texture binds below, in draw_sky() and in draw_particles() go to whichever unit is active,
  // and their samplers read unit 0.
  glActiveTexture(GL_TEXTURE0);
  for (int pass = 0; pass < 2; ++pass) {  // opaque, then the sky behind them, then transparent
    if (pass == 1) {
      if (world.sky_gradient && !cam.clear_depth_only) {
        // Coming after the opaque meshes, the sky is shaded only where none of them covers it;
        // coming before the transparent ones, it is there for them to blend with.
        draw_sky(view_proj, stats);
        // draw_sky() switched programs. The mesh uniforms set above live in their program and need
        // no second setting.
        glUseProgram(p.program.id());
      }
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still tested against the opaque depth but leave none of their
      // own, so they cannot cut out what is drawn behind them later.
      glDepthMask(GL_FALSE);
    }
    for (auto& [key, batch] : batches_) {
      const auto& [mesh_ptr, texture_ptr, unlit, transparent, emission, world_uv] = key;
      if (batch.instances.empty() || transparent != (pass == 1)) continue;
      GpuMesh& gm = resources_->meshes.get(batch.mesh);
      // Without a texture the shader skips sampling, and the white one just keeps the unit filled.
      glBindTexture(GL_TEXTURE_2D, resources_->textures.get(batch.texture, resources_->white.id()));
      glUniform1i(p.textured, batch.texture ? 1 : 0);
      glUniform1i(p.unlit, unlit ? 1 : 0);
      glUniform1f(p.emission, emission);
      glUniform1f(p.world_uv, world_uv);
      upload_instances(batch, gm);
      glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.instances.size()));
      ++stats.draw_calls;
      stats.instances += static_cast<int>(batch.instances.size());
      // A mesh of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
      stats.triangles += gm.index_count / 3 * static_cast<int>(batch.instances.size());
    }
  }
  // glClear obeys the depth mask, so leaving it off would make the next camera's depth clear do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void ScenePass::draw_particles(const Camera& cam, const glm::mat4& view_proj, RenderStats& stats) {
  // Quads built on the camera's own axes always face it, which is why they are rebuilt for each
  // camera.
  const glm::vec3 right = cam.object().right();
  const glm::vec3 up = cam.object().up();
  // Blended systems go first and additive ones second, each in a single draw, since the blend
  // function cannot change within one.
  for (int additive = 0; additive < 2; ++additive) {
    particles_.clear();
    for (const ParticleSystem* ps : world_->particle_systems) {
      if (!ps->active_and_enabled() || (ps->layer & cam.layer_mask) == 0 || ps->additive != (additive == 1)) continue;
      for (const ParticleSystem::Particle& q : ps->particles()) {
        const float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
        // The size is half the quad's side: going from 1 to 3, a particle at half its lifetime has
        // s = 2 and is 4 units wide.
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
    // With GL_ONE the particle's light is added to what is there; otherwise it covers it in
    // proportion to its alpha.
    glBlendFunc(GL_SRC_ALPHA, additive == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(resources_->flat_program.program.id());
    glUniformMatrix4fv(resources_->flat_program.transform, 1, GL_FALSE, glm::value_ptr(view_proj));
    glBindTexture(GL_TEXTURE_2D, resources_->soft_dot.id());
    // Leaves the stream's vertex array bound, and the draw takes its indices from there.
    resources_->flat.upload(particles_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles_.indices().size()), GL_UNSIGNED_INT, nullptr);
    ++stats.draw_calls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }
}

void ScenePass::collect_garbage() {
  // Batches go first because the mesh and texture pointers they hold would keep the owners alive,
  // and the caches drop only entries whose owner is gone. A batch used by an earlier camera alone
  // is empty by now too; it is simply made again when next needed.
  std::erase_if(batches_, [](const auto& e) { return e.second.instances.empty(); });
  resources_->meshes.forget_expired();
  resources_->textures.forget_expired();
}

}  // namespace engine
