#pragma once
// What the GL back end keeps between frames: the shader programs with their uniform
// locations (resolved once, when the program is linked), the GPU copies of meshes and
// textures (made on first use, dropped when their owner is gone), the renderer's own
// textures, and the stream buffers that take flat geometry (UI draw lists, particles).

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/result.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/ui/draw_list.hpp"
#include "gl.hpp"

namespace engine {

class Font;

// One GL object name with the call that deletes it.
class GlName {
 public:
  GlName() = default;
  GlName(GLuint id, void (*release)(GLuint)) : id_(id), release_(release) {}
  GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)), release_(o.release_) {}
  GlName& operator=(GlName&& o) noexcept {
    reset();
    id_ = std::exchange(o.id_, 0);
    release_ = o.release_;
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { reset(); }
  GLuint id() const { return id_; }
  void reset();

 private:
  GLuint id_ = 0;
  void (*release_)(GLuint) = nullptr;
};

GlName make_buffer();
GlName make_vertex_array();
GlName make_texture();

// The per-copy data of an instanced mesh draw.
struct Instance {
  glm::mat4 model;
  glm::vec4 color;
};

inline constexpr int kMaxPointLights = 8;  // the nearest ones light a camera's view

// The lit, instanced mesh shader and its uniforms.
struct MeshProgram {
  GlName program;
  GLint view_proj = -1;
  GLint camera = -1;
  GLint sun_direction = -1;
  GLint sun_color = -1;
  GLint ambient = -1;
  GLint point_count = -1;
  std::array<GLint, kMaxPointLights> point_position{};
  std::array<GLint, kMaxPointLights> point_color{};
  std::array<GLint, kMaxPointLights> point_range{};
  GLint fog_color = -1;
  GLint fog_range = -1;
  GLint fog = -1;
  GLint unlit = -1;
  GLint textured = -1;
  GLint emission = -1;

  // Compiles, links and looks the uniforms up; its sampler reads texture unit 0.
  static Result<MeshProgram> create();
};

// The flat shader of UI lists and particles: vertex colour times texture.
struct FlatProgram {
  GlName program;
  GLint transform = -1;

  // Compiles, links and looks the uniforms up; its sampler reads texture unit 0.
  static Result<FlatProgram> create();
};

// A mesh's vertex and index buffers, with an instance buffer refilled for every draw.
struct GpuMesh {
  std::weak_ptr<const Mesh> owner;
  GlName vao;
  GlName vertices;
  GlName indices;
  GlName instances;
  GLsizei index_count = 0;
};

class MeshCache {
 public:
  // The GPU copy of `mesh`, uploaded on first use.
  GpuMesh& get(const MeshPtr& mesh);
  void forget_expired();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

class TextureCache {
 public:
  // The GPU copy of `texture` (mipmapped), uploaded again when its version changed;
  // `fallback` for no texture or an empty one.
  GLuint get(const TexturePtr& texture, GLuint fallback);
  void forget_expired();

 private:
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GlName name;
  };
  std::unordered_map<const Texture*, GpuTexture> textures_;
};

// A vertex array over stream buffers for DrawVertex geometry with 32-bit indices.
class FlatStream {
 public:
  static FlatStream create();
  // Binds the vertex array and replaces the buffers' contents with `list`'s geometry.
  void upload(const DrawList& list);

 private:
  GlName vao_;
  GlName vertices_;
  GlName indices_;
};

struct Resources {
  MeshProgram mesh_program;
  FlatProgram flat_program;
  MeshCache meshes;
  TextureCache textures;
  GlName white;
  GlName soft_dot;  // particles: a round, soft-edged spot
  GlName font_atlas;
  FlatStream flat;

  // Needs a current context that passed gl::context_supported().
  static Result<Resources> create(const Font& font);
  // The GL texture a draw command samples.
  GLuint texture(const DrawTexture& t);
};

}  // namespace engine
