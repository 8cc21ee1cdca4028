#include "gl_resources.hpp"

// Sections: GL names -> shader sources -> compiling and linking -> programs and their
// uniform locations -> mesh and texture caches -> flat stream -> the renderer's own textures.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/ui/font.hpp"

namespace engine {

// ---------------------------------------------------------------- GL names

void GlName::reset() {
  if (id_ != 0 && release_ != nullptr) release_(id_);
  id_ = 0;
}

GlName make_buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return {id, [](GLuint i) { glDeleteBuffers(1, &i); }};
}

GlName make_vertex_array() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return {id, [](GLuint i) { glDeleteVertexArrays(1, &i); }};
}

GlName make_texture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return {id, [](GLuint i) { glDeleteTextures(1, &i); }};
}

namespace {

// ---------------------------------------------------------------- shader sources
// Written in the subset that GLSL 3.30 core and GLSL ES 3.00 share; gl::kShaderPreamble
// comes first.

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

// ---------------------------------------------------------------- mesh and texture caches

GpuMesh& MeshCache::get(const MeshPtr& m) {
  auto it = meshes_.find(m.get());
  if (it != meshes_.end() && !it->second.owner.expired()) return it->second;
  GpuMesh g;
  g.owner = m;
  g.vao = make_vertex_array();
  g.vertices = make_buffer();
  g.indices = make_buffer();
  g.instances = make_buffer();
  g.index_count = static_cast<GLsizei>(m->indices.size());
  glBindVertexArray(g.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
               m->indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances.id());
  for (int k = 0; k < 5; ++k) {  // four matrix columns and the colour
    glEnableVertexAttribArray(static_cast<GLuint>(3 + k));
    glVertexAttribPointer(static_cast<GLuint>(3 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(k) * sizeof(glm::vec4)));
    glVertexAttribDivisor(static_cast<GLuint>(3 + k), 1);
  }
  glBindVertexArray(0);
  return meshes_.insert_or_assign(m.get(), std::move(g)).first->second;
}

void MeshCache::forget_expired() {
  std::erase_if(meshes_, [](const auto& e) { return e.second.owner.expired(); });
}

GLuint TextureCache::get(const TexturePtr& t, GLuint fallback) {
  if (!t || t->width <= 0 || t->height <= 0) return fallback;
  auto it = textures_.find(t.get());
  if (it == textures_.end() || it->second.owner.expired()) {
    GpuTexture g;
    g.owner = t;
    g.version = t->version + 1;  // forces the upload below
    g.name = make_texture();
    it = textures_.insert_or_assign(t.get(), std::move(g)).first;
  }
  GpuTexture& g = it->second;
  if (g.version != t->version) {
    glBindTexture(GL_TEXTURE_2D, g.name.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.version = t->version;
  }
  return g.name.id();
}

void TextureCache::forget_expired() {
  std::erase_if(textures_, [](const auto& e) { return e.second.owner.expired(); });
}

// ---------------------------------------------------------------- flat stream

FlatStream FlatStream::create() {
  FlatStream s;
  s.vao_ = make_vertex_array();
  s.vertices_ = make_buffer();
  s.indices_ = make_buffer();
  glBindVertexArray(s.vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, s.vertices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                        reinterpret_cast<void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                        reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices_.id());  // the vertex array keeps this binding
  glBindVertexArray(0);
  return s;
}

void FlatStream::upload(const DrawList& list) {
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
}

// ---------------------------------------------------------------- the renderer's own textures

namespace {

// A fixed texture (no mipmaps): RGBA rows from the top.
GlName fixed_texture(int width, int height, const std::uint8_t* rgba, GLint filter) {
  GlName t = make_texture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  return t;
}

std::vector<std::uint8_t> soft_dot_pixels(int size) {
  std::vector<std::uint8_t> dot(static_cast<std::size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      dot[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * a * 255.0f);
    }
  }
  return dot;
}

}  // namespace

Result<Resources> Resources::create(const Font& font) {
  auto mesh_program = MeshProgram::create();
  if (!mesh_program) return mesh_program.error();
  auto flat_program = FlatProgram::create();
  if (!flat_program) return flat_program.error();
  if (font.atlas_size() <= 0 ||
      font.atlas_rgba().size() != static_cast<std::size_t>(font.atlas_size() * font.atlas_size() * 4)) {
    return Error{"the font has no atlas to upload"};
  }
  Resources r;
  r.mesh_program = std::move(mesh_program.value());
  r.flat_program = std::move(flat_program.value());
  const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
  r.white = fixed_texture(1, 1, white_pixel, GL_NEAREST);
  constexpr int kDot = 64;
  r.soft_dot = fixed_texture(kDot, kDot, soft_dot_pixels(kDot).data(), GL_LINEAR);
  r.font_atlas = fixed_texture(font.atlas_size(), font.atlas_size(), font.atlas_rgba().data(), GL_LINEAR);
  r.flat = FlatStream::create();
  return r;
}

GLuint Resources::texture(const DrawTexture& t) {
  switch (t.kind) {
    case DrawTexture::Kind::white: return white.id();
    case DrawTexture::Kind::font_atlas: return font_atlas.id();
    case DrawTexture::Kind::image: return textures.get(t.image, white.id());
  }
  return white.id();
}

}  // namespace engine
