#pragma once
// What the GL back end keeps between frames: the shader programs (programs.hpp), the GPU
// copies of meshes and textures (made on first use, dropped when their owner is gone), the
// renderer's own textures, and the stream buffers that take flat geometry (UI draw lists,
// particles).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/result.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_batches.hpp"
#include "engine/ui/draw_list.hpp"
#include "gl.hpp"
#include "gl_name.hpp"
#include "programs.hpp"

namespace engine {

class Font;

// The per-copy data of an instanced mesh draw, as the core collects it.
using Instance = MeshInstance;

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

// One level of a texture's mipmap chain: RGBA rows.
struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The mipmap levels of `rgba` (`width` x `height`) below the picture itself, down to 1 x 1,
// each the average of 2 x 2 texels of the one above (a box filter, as GL's own).
std::vector<MipLevel> mip_levels_below(int width, int height, const std::vector<std::uint8_t>& rgba);

class TextureCache {
 public:
  // The GPU copy of `texture` (mipmapped), uploaded again when its version changed;
  // `fallback` for no texture or an empty one.
  GLuint get(const TexturePtr& texture, GLuint fallback);
  void forget_expired();
  // Where procedural textures made at upload are kept (the engine's data folder; empty: nowhere).
  void set_folder(const std::string& folder) { folder_ = folder; }

 private:
  std::string folder_;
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

// A depth texture the sun's view is drawn into, with its framebuffer.
struct ShadowMap {
  GlName texture;
  GlName framebuffer;
  int size = 0;
  // Makes (or remakes) the map `size` texels a side; false when the framebuffer is incomplete.
  bool ensure(int size);
};

// An offscreen colour and depth target for the 3D picture at a reduced resolution; its colour
// is a texture, which the stretch program draws over the frame.
struct SceneTarget {
  GlName framebuffer;
  GlName color;  // a texture
  GlName depth;
  int width = 0;
  int height = 0;
  // Makes (or remakes) the target at this size; false when the framebuffer is incomplete.
  bool ensure(int width, int height);
};

struct Resources {
  MeshProgram mesh_program;
  FlatProgram flat_program;
  DepthProgram depth_program;
  SkyProgram sky_program;
  StretchProgram stretch_program;
  ShadowMap shadow_map;
  SceneTarget scene_target;
  GlName empty_vertex_array;  // for draws whose vertices come from gl_VertexID (the sky)
  MeshCache meshes;
  TextureCache textures;
  GlName white;
  GlName soft_dot;  // particles: a round, soft-edged spot
  GlName font_atlas;
  FlatStream flat;

  // Needs a current context that passed gl::context_supported(). The font atlas comes after,
  // with set_font().
  static Result<Resources> create();
  // Uploads `font`'s atlas; fails when it has none.
  Status set_font(const Font& font);
  // The GL texture a draw command samples.
  GLuint texture(const DrawTexture& t);
};

}  // namespace engine
