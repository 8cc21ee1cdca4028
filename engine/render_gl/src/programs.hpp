#pragma once
// The renderer's shader programs, with every uniform location looked up once, when the
// program is linked; a draw only sets values.

#include <array>

#include "engine/core/result.hpp"
#include "gl.hpp"
#include "gl_name.hpp"

namespace engine {

inline constexpr int kMaxPointLights = 8;  // the nearest ones light a camera's view

// The uniforms of the picture's grade (tone mapping, saturation, tint).
struct GradeUniforms {
  GLint tone_mapping = -1;
  GLint exposure = -1;
  GLint saturation = -1;
  GLint tint = -1;
};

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
  GLint rim = -1;
  GLint world_uv = -1;
  GLint shadow_matrix = -1;
  GLint shadows = -1;
  GLint shadow_texel = -1;
  GradeUniforms grade;

  // Looks the uniforms up in the linked `program`; its texture reads unit 0, the shadow map unit 1.
  static MeshProgram from(GlName program);
};

// Depth from the sun: the shadow casters, instanced like the meshes.
struct DepthProgram {
  GlName program;
  GLint view_proj = -1;

  static DepthProgram from(GlName program);
};

// The sky behind the scene: gradient, sun and clouds (the cloud texture on unit 0).
struct SkyProgram {
  GlName program;
  GLint inverse_view_proj = -1;
  GLint zenith = -1;
  GLint horizon = -1;
  GLint sun_direction = -1;
  GLint sun_color = -1;
  GLint cloud_color = -1;
  GLint cloud_cover = -1;
  GLint cloud_drift = -1;
  GradeUniforms grade;

  static SkyProgram from(GlName program);
};

// The flat shader of UI lists and particles: vertex colour times texture.
struct FlatProgram {
  GlName program;
  GLint transform = -1;

  // Looks the uniforms up in the linked `program`; its sampler reads texture unit 0.
  static FlatProgram from(GlName program);
};

// The 3D picture drawn at a reduced resolution, stretched over the frame with linear
// filtering: one triangle from gl_VertexID, the picture's texture on unit 0. (A framebuffer
// blit does the same, but a software rasteriser builds shaders of its own for it in the frame
// that first asks.)
struct StretchProgram {
  GlName program;

  static StretchProgram from(GlName program);
};

// Every program of the renderer. All shaders are compiled first and all programs linked
// after, so that a driver that compiles in the background works on them all at once; the
// first failure is the error.
struct Programs {
  MeshProgram mesh;
  DepthProgram depth;
  SkyProgram sky;
  FlatProgram flat;
  StretchProgram stretch;

  static Result<Programs> create();
};

}  // namespace engine
