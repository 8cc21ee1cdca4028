#pragma once
// The renderer's two shader programs, with every uniform location looked up once, when the
// program is linked; a draw only sets values.

#include <array>

#include "engine/core/result.hpp"
#include "gl.hpp"
#include "gl_name.hpp"

namespace engine {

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

}  // namespace engine
