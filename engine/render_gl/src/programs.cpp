/*
 * Holds the GLSL sources and turns them into linked programs with their uniform locations looked
 * up. Programs::create() hands over all the shaders, then all the links, and only then asks for
 * results, so that a driver able to work in parallel is not made to wait on each one. Each `from`
 * function then takes ownership of a linked program, stores its locations and fixes its sampler
 * units. Attribute locations in the sources must agree with the vertex arrays made by MeshCache
 * and FlatStream.
 */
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
layout(location = 8) in float a_ao;
uniform mat4 u_view_proj;
uniform mat4 u_shadow_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow;
out float v_ao;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 w = m * vec4(a_position, 1.0);
  v_world = w.xyz;
  v_normal = transpose(inverse(mat3(m))) * a_normal;
  v_uv = a_uv;
  v_color = i_color;
  v_shadow = u_shadow_matrix * w;
  v_ao = a_ao;
  gl_Position = u_view_proj * w;
}
)";

// The picture's grade, shared by the mesh and sky shaders.
constexpr const char* kGrade = R"(
uniform int u_tone_mapping;
uniform float u_exposure;
uniform float u_saturation;
uniform vec3 u_tint;
vec3 grade(vec3 c) {
  if (u_tone_mapping == 1) {
    c *= u_exposure;
    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);  // a filmic curve
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, u_saturation) * u_tint;
  }
  return clamp(c, 0.0, 1.0);
}
)";

// Needs kGrade placed before it for grade(). An unlit surface returns before light, rim, fog and
// grade. u_point_count must not pass 8, the length of the arrays. A point light fades with the
// square of the remaining range: at half its range it gives a quarter. sunlit() counts points
// outside the shadow map as lit, and pulls the compared depth towards the sun by 1.5 texel units
// when facing it, up to 4.5 at a grazing angle, so that surfaces do not shadow themselves. With
// u_world_uv above 0, texture coordinates come from the world plane the normal faces most.
constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow;
in float v_ao;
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
uniform float u_world_uv;
uniform float u_emission;
uniform float u_rim;
uniform int u_shadows;
uniform float u_shadow_texel;
uniform sampler2D u_texture;
uniform highp sampler2DShadow u_shadow_map;
out vec4 frag;
// The share of sunlight that reaches this point: four bilinear comparisons, for soft edges.
float sunlit(vec3 n) {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -u_sun_direction), 0.0, 1.0);
  float z = p.z - u_shadow_texel * (1.5 + 3.0 * slope);
  float d = u_shadow_texel * 0.75;
  float s = texture(u_shadow_map, vec3(p.xy + vec2(-d, -d), z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(d, -d), z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(-d, d), z));
  s += texture(u_shadow_map, vec3(p.xy + vec2(d, d), z));
  return s * 0.25;
}
void main() {
  vec4 base = v_color;
  vec3 n = normalize(v_normal);
  if (u_textured == 1) {
    vec2 uv = v_uv;
    if (u_world_uv > 0.0) {
      vec3 a = abs(n);
      uv = (a.y >= a.x && a.y >= a.z ? v_world.xz : (a.x >= a.z ? v_world.zy : v_world.xy)) * u_world_uv;
      uv.y = -uv.y;
    }
    base *= texture(u_texture, uv);
  }
  if (u_unlit == 1) { frag = base; return; }
  // Sky light from above, less of it bounced from the ground below.
  vec3 light = u_ambient * (0.72 + 0.38 * n.y) * v_ao;
  light += u_sun_color * max(dot(n, -u_sun_direction), 0.0) * sunlit(n) * (0.55 + 0.45 * v_ao);
  for (int i = 0; i < u_point_count; ++i) {
    vec3 to_light = u_point_position[i] - v_world;
    float d = length(to_light);
    float a = clamp(1.0 - d / u_point_range[i], 0.0, 1.0);
    light += u_point_color[i] * a * a * max(dot(n, to_light / max(d, 1e-4)), 0.0);
  }
  vec3 c = base.rgb * light + base.rgb * u_emission;
  if (u_rim > 0.0) {
    // Light from behind, caught where the surface turns away from the eye: the silhouette.
    float edge = 1.0 - max(dot(n, normalize(u_camera - v_world)), 0.0);
    c += (u_sun_color * 0.5 + u_ambient + vec3(0.25)) * u_rim * edge * edge * edge;
  }
  if (u_fog == 1) {
    float f = clamp((length(v_world - u_camera) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
    c = mix(c, u_fog_color, f * f * (3.0 - 2.0 * f));
  }
  frag = vec4(grade(c), base.a);
}
)";

// Depth only, from the sun: the shadow casters.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0)); }
)";

// ShadowMap's framebuffer has its draw buffer set to GL_NONE, so this colour goes nowhere there;
// the depth written by the rasteriser is the result.
constexpr const char* kDepthFragment = R"(
out vec4 frag;
void main() { frag = vec4(1.0); }
)";

// The sky: one triangle over the frame, at the far plane; each pixel looks along its ray.
constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 near = u_inverse_view_proj * vec4(p, -1.0, 1.0);
  vec4 far = u_inverse_view_proj * vec4(p, 1.0, 1.0);
  v_ray = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Needs kGrade before it. The square root lifts the zenith colour early: a ray with d.y = 0.25 is
// already halfway. Adding 0.12 to d.y keeps the cloud coordinates bounded near the horizon, where
// clouds also fade out. u_cloud_cover moves the threshold on the two-layer noise: 0 starts clouds
// at 1.0, which the noise cannot exceed, so the sky is clear; 0.5 blends from 0.5 to 0.95; 1
// blends from 0 to 0.6.
constexpr const char* kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_cloud_color;
uniform float u_cloud_cover;
uniform vec2 u_cloud_drift;
uniform sampler2D u_texture;
out vec4 frag;
void main() {
  vec3 d = normalize(v_ray);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 c = mix(u_horizon, u_zenith, sqrt(up));
  c = mix(c, u_horizon * 0.85, clamp(-d.y * 4.0, 0.0, 1.0));  // below the horizon: haze
  float s = max(dot(d, -u_sun_direction), 0.0);
  c += u_sun_color * (pow(s, 12.0) * 0.25 + pow(s, 200.0) * 0.6 + smoothstep(0.9985, 0.9993, s) * 2.0);
  if (d.y > 0.01) {
    vec2 uv = d.xz / (d.y + 0.12) * 0.18 + u_cloud_drift;
    float cover = texture(u_texture, uv).r * 0.65 + texture(u_texture, uv * 2.7 + 0.3).r * 0.35;
    float cloud = smoothstep(1.0 - u_cloud_cover, 1.3 - u_cloud_cover * 0.7, cover) * smoothstep(0.01, 0.25, d.y);
    vec3 lit = u_cloud_color * (0.82 + 0.3 * pow(s, 4.0)) * mix(0.78, 1.0, cover);
    c = mix(c, lit, cloud * 0.9);
  }
  frag = vec4(grade(c), 1.0);
}
)";

// Takes the DrawVertex attributes as FlatStream::create() lays them out. The one matrix carries
// canvas units to clip space, for screen and world lists alike.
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

// The product lets one shader serve plain shapes, text and images: the white texture leaves the
// vertex colour as it is, and any other texture is tinted by it.
constexpr const char* kFlatFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = v_color * texture(u_texture, v_uv); }
)";

// One triangle made from the vertex number, without buffers. Numbers 0, 1 and 2 give p = (0, 0),
// (2, 0) and (0, 2), hence corners (-1, -1), (3, -1) and (-1, 3). The part inside the frame has
// v_uv running from 0 to 1, with no diagonal seam as two triangles would have.
constexpr const char* kStretchVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the texel unchanged. No grade() here, since the mesh and sky shaders have applied it to
// their own output.
constexpr const char* kStretchFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = texture(u_texture, v_uv); }
)";

// ---------------------------------------------------------------- compiling and linking

// A shader handed to the driver; its status is asked only once every shader has been handed.
GLuint start_compile(GLenum kind, const char* source, const char* library = "") {
  const GLuint shader = glCreateShader(kind);
  // GL joins the parts in order. The preamble leads because #version must come before any other
  // code, and the library precedes the source because GLSL needs a function declared before its
  // use.
  const char* parts[] = {gl::kShaderPreamble, library, source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  return shader;
}

// Asking for the status waits until the driver has finished this shader, so it belongs after all
// the shaders and links have been started.
Status compiled(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != 0) return Ok{};
  // GL cuts a longer log to 2047 characters and the closing zero.
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return Error{std::string("shader compile error: ") + log};
}

// Works as compiled() does, for a program. A shader that failed to compile also fails the link, so
// the shaders are asked first to get the real cause.
Status linked(GLuint program) {
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != 0) return Ok{};
  char log[2048] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  return Error{std::string("shader link error: ") + log};
}

// One program's sources; `library` goes before the fragment shader's own source (functions
// it calls).
struct ProgramSource {
  const char* vertex;
  const char* fragment;
  const char* library = "";
};

// One program on its way: its two shaders, then the program they are linked into.
struct PendingProgram {
  // The two shader names are plain numbers that Programs::create() deletes itself; only the
  // program is owned through GlName.
  GLuint vertex = 0;
  GLuint fragment = 0;
  GlName program;
};

// Samplers keep their unit in the program: set once, here.
void use_texture_unit_0(GLuint program) {
  // glUniform1i writes to the program in use, so this one is made current for the call. Unit 0 is
  // the one DrawListPass binds its textures on.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
  glUseProgram(0);
}

}  // namespace

// ---------------------------------------------------------------- programs

static void grade_uniforms(GLuint id, GradeUniforms& g) {
  // These four exist in each program built with kGrade. A uniform the linker dropped gives
  // location -1, which glUniform calls ignore silently.
  g.tone_mapping = glGetUniformLocation(id, "u_tone_mapping");
  g.exposure = glGetUniformLocation(id, "u_exposure");
  g.saturation = glGetUniformLocation(id, "u_saturation");
  g.tint = glGetUniformLocation(id, "u_tint");
}

// Takes over a linked program and looks up each uniform once, so that drawing needs no lookups by
// name.
MeshProgram MeshProgram::from(GlName program) {
  MeshProgram p;
  p.program = std::move(program);
  // Read from p.program, as the move has left the parameter empty.
  const GLuint id = p.program.id();
  auto at = [id](const std::string& name) { return glGetUniformLocation(id, name.c_str()); };
  p.view_proj = at("u_view_proj");
  p.camera = at("u_camera");
  p.sun_direction = at("u_sun_direction");
  p.sun_color = at("u_sun_color");
  p.ambient = at("u_ambient");
  p.point_count = at("u_point_count");
  for (int i = 0; i < kMaxPointLights; ++i) {
    // Array elements are looked up one by one under names such as "u_point_color[3]".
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
  p.rim = at("u_rim");
  p.world_uv = at("u_world_uv");
  p.shadow_matrix = at("u_shadow_matrix");
  p.shadows = at("u_shadows");
  p.shadow_texel = at("u_shadow_texel");
  grade_uniforms(id, p.grade);
  use_texture_unit_0(id);
  glUseProgram(id);
  // The shadow map gets unit 1 because GL refuses a draw in which samplers of different types
  // share a unit, and u_texture has unit 0. Drawing with shadows therefore needs the map bound on
  // unit 1.
  glUniform1i(at("u_shadow_map"), 1);
  glUseProgram(0);
  return p;
}

// Only the matrix is set from outside; the model matrix comes from the instance attributes, and no
// texture is sampled.
DepthProgram DepthProgram::from(GlName program) {
  DepthProgram p;
  p.program = std::move(program);
  p.view_proj = glGetUniformLocation(p.program.id(), "u_view_proj");
  return p;
}

// The sky's u_texture is the cloud noise, read on unit 0 like the main texture of the other
// programs.
SkyProgram SkyProgram::from(GlName program) {
  SkyProgram p;
  p.program = std::move(program);
  const GLuint id = p.program.id();
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.inverse_view_proj = at("u_inverse_view_proj");
  p.zenith = at("u_zenith");
  p.horizon = at("u_horizon");
  p.sun_direction = at("u_sun_direction");
  p.sun_color = at("u_sun_color");
  p.cloud_color = at("u_cloud_color");
  p.cloud_cover = at("u_cloud_cover");
  p.cloud_drift = at("u_cloud_drift");
  grade_uniforms(id, p.grade);
  use_texture_unit_0(id);
  return p;
}

FlatProgram FlatProgram::from(GlName program) {
  FlatProgram p;
  p.program = std::move(program);
  p.transform = glGetUniformLocation(p.program.id(), "u_transform");
  use_texture_unit_0(p.program.id());
  return p;
}

// Its only uniform is the sampler, set once here, so there are no locations to keep.
StretchProgram StretchProgram::from(GlName program) {
  StretchProgram p;
  p.program = std::move(program);
  use_texture_unit_0(p.program.id());
  return p;
}

// Returns all five programs or the first error. On failure the programs already made are deleted
// as `pending` goes out of scope.
Result<Programs> Programs::create() {
  // These values index both `sources` and `pending`, so the order must match the rows below; a new
  // program needs its entry before kCount.
  enum { kMesh, kDepth, kSky, kFlat, kStretch, kCount };
  const ProgramSource sources[kCount] = {{kMeshVertex, kMeshFragment, kGrade},
                                         {kDepthVertex, kDepthFragment},
                                         {kSkyVertex, kSkyFragment, kGrade},
                                         {kFlatVertex, kFlatFragment},
                                         {kStretchVertex, kStretchFragment}};
  PendingProgram pending[kCount];
  for (int i = 0; i < kCount; ++i) {
    pending[i].vertex = start_compile(GL_VERTEX_SHADER, sources[i].vertex);
    pending[i].fragment = start_compile(GL_FRAGMENT_SHADER, sources[i].fragment, sources[i].library);
  }
  for (PendingProgram& p : pending) {
    // The lambda captures nothing, so it converts to the plain function pointer GlName keeps.
    p.program = GlName{glCreateProgram(), [](GLuint i) { glDeleteProgram(i); }};
    glAttachShader(p.program.id(), p.vertex);
    glAttachShader(p.program.id(), p.fragment);
    // Linking may be requested before the compile results are known; a bad shader then shows up as
    // a failed link.
    glLinkProgram(p.program.id());
  }
  Status status = Ok{};
  for (PendingProgram& p : pending) {
    // Once one check fails the rest are skipped and the first error is kept, but the loop goes on
    // so that each shader still gets deleted.
    if (status) status = compiled(p.vertex);
    if (status) status = compiled(p.fragment);
    if (status) status = linked(p.program.id());
    // A shader attached to a program is only marked here and goes when the program does.
    glDeleteShader(p.vertex);  // the programs keep what they need
    glDeleteShader(p.fragment);
  }
  if (!status) return status.error();
  Programs all;
  // Ownership moves from `pending` into the result; the moved-from names become 0.
  all.mesh = MeshProgram::from(std::move(pending[kMesh].program));
  all.depth = DepthProgram::from(std::move(pending[kDepth].program));
  all.sky = SkyProgram::from(std::move(pending[kSky].program));
  all.flat = FlatProgram::from(std::move(pending[kFlat].program));
  all.stretch = StretchProgram::from(std::move(pending[kStretch].program));
  return all;
}

}  // namespace engine
