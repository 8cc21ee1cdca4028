#include "programs.hpp"

// Sections: shader sources -> compiling and linking -> programs and their uniform locations.

#include <string>
#include <utility>

namespace engine {
namespace {

// ---------------------------------------------------------------- shader sources
// Written in the subset that GLSL 3.30 core and GLSL ES 3.00 share; gl::kShaderPreamble
// comes first. The light arrays hold kMaxPointLights.

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec4 i_color;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_position, 1.0);
  v_world = w.xyz;
  v_normal = transpose(inverse(mat3(m))) * a_normal;
  v_uv = a_uv;
  v_color = i_color;
  gl_Position = u_view_proj * w;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec3 u_camera;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform int u_point_count;
uniform vec3 u_point_position[8];
uniform vec3 u_point_color[8];
uniform float u_point_range[8];
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform int u_fog;
uniform int u_unlit;
uniform int u_textured;
uniform float u_emission;
uniform sampler2D u_texture;
out vec4 frag;
void main() {
  vec4 base = v_color;
  if (u_textured == 1) base *= texture(u_texture, v_uv);
  if (u_unlit == 1) { frag = base; return; }
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_sun_color * max(dot(n, -u_sun_direction), 0.0);
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_position[i] - v_world;
    float d = length(to_light);
    float a = clamp(1.0 - d / u_point_range[i], 0.0, 1.0);
    light += u_point_color[i] * a * a * max(dot(n, to_light / max(d, 1e-4)), 0.0);
  }
  vec3 c = base.rgb * light + base.rgb * u_emission;
  if (u_fog == 1) {
    float f = clamp((length(v_world - u_camera) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
    c = mix(c, u_fog_color, f);
  }
  frag = vec4(c, base.a);
}
)";

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = v_color * texture(u_texture, v_uv); }
)";

// ---------------------------------------------------------------- compiling and linking

Result<GLuint> compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  const char* parts[] = {gl::kShaderPreamble, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Error{std::string("shader compile error: ") + log};
  }
  return shader;
}

Result<GlName> link(const char* vertex, const char* fragment) {
  auto vs = compile(GL_VERTEX_SHADER, vertex);
  if (!vs) return vs.error();
  auto fs = compile(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    glDeleteShader(vs.value());
    return fs.error();
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs.value());
  glAttachShader(program, fs.value());
  glLinkProgram(program);
  glDeleteShader(vs.value());
  glDeleteShader(fs.value());
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    return Error{std::string("shader link error: ") + log};
  }
  return GlName{program, [](GLuint i) { glDeleteProgram(i); }};
}

// Samplers keep their unit in the program: set once, here.
void use_texture_unit_0(GLuint program) {
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
  glUseProgram(0);
}

}  // namespace

// ---------------------------------------------------------------- programs

Result<MeshProgram> MeshProgram::create() {
  auto linked = link(kMeshVertex, kMeshFragment);
  if (!linked) return linked.error();
  MeshProgram p;
  p.program = std::move(linked.value());
  const GLuint id = p.program.id();
  auto at = [id](const std::string& name) { return glGetUniformLocation(id, name.c_str()); };
  p.view_proj = at("u_view_proj");
  p.camera = at("u_camera");
  p.sun_direction = at("u_sun_direction");
  p.sun_color = at("u_sun_color");
  p.ambient = at("u_ambient");
  p.point_count = at("u_point_count");
  for (int i = 0; i < kMaxPointLights; ++i) {
    const std::string index = "[" + std::to_string(i) + "]";
    const auto k = static_cast<std::size_t>(i);
    p.point_position[k] = at("u_point_position" + index);
    p.point_color[k] = at("u_point_color" + index);
    p.point_range[k] = at("u_point_range" + index);
  }
  p.fog_color = at("u_fog_color");
  p.fog_range = at("u_fog_range");
  p.fog = at("u_fog");
  p.unlit = at("u_unlit");
  p.textured = at("u_textured");
  p.emission = at("u_emission");
  use_texture_unit_0(id);
  return p;
}

Result<FlatProgram> FlatProgram::create() {
  auto linked = link(kFlatVertex, kFlatFragment);
  if (!linked) return linked.error();
  FlatProgram p;
  p.program = std::move(linked.value());
  p.transform = glGetUniformLocation(p.program.id(), "u_transform");
  use_texture_unit_0(p.program.id());
  return p;
}

}  // namespace engine
