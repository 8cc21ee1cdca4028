/*
 * Draws a scene with OpenGL: for each active camera in depth order the meshes, particles and world
 * canvases, then the screen canvases and the overlay text over everything. Meshes are grouped into
 * instanced batches; particles and UI become coloured, textured triangles that share one program
 * and one vertex buffer. GPU copies of meshes and textures are made on first use, found by address
 * and dropped once their owner is gone. Each stage puts back the blend, depth and culling state it
 * changed, because the next one counts on it. All of it needs a current GL context.
 */
#include "engine/render/renderer.hpp"

// Sections: GL resources -> shaders -> mesh and texture caches -> the 3D pass (batches,
// lights, fog) -> particles -> the UI (screen and world canvases) -> render() and read-back.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/render/font.hpp"
#include "engine/render/particles.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"

#ifndef WAVESHOOTER_FONT
// Used unless the build defines another path. Renderer::create() fails if the font there cannot be
// loaded.
#define WAVESHOOTER_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

// ---------------------------------------------------------------- GL resources

struct GlName {
  // 0 means "holds nothing"; GL does not hand out 0 as a name.
  GLuint id = 0;
  // A plain function pointer, so the glDelete call is looked up when it runs. The GL context must
  // still be current when the owner dies.
  void (*release)(GLuint) = nullptr;
  GlName() = default;
  GlName(GLuint i, void (*r)(GLuint)) : id(i), release(r) {}
  // The source is left with 0, so its destructor releases nothing and the GL object has one owner
  // at a time.
  GlName(GlName&& o) noexcept : id(std::exchange(o.id, 0)), release(o.release) {}
  GlName& operator=(GlName&& o) noexcept {
    // Frees the object held so far; overwriting the id would leak it.
    reset();
    id = std::exchange(o.id, 0);
    release = o.release;
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { reset(); }
  void reset() {
    if (id != 0 && release != nullptr) release(id);
    id = 0;
  }
};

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

// A fixed texture of the renderer's own (no mipmaps): RGBA rows from the top.
GlName fixed_texture(int width, int height, const std::uint8_t* rgba, GLint filter) {
  GlName t = make_texture();
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete and sample as black. Setting a plain filter is therefore required here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  return t;
}

// ---------------------------------------------------------------- shaders

constexpr const char* kMeshVertex = R"(#version 330 core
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

// Unlit surfaces return before light, emission and fog. A point light fades with the square of
// what is left of its range: at 5 units of a range of 10, a is 0.5 and the light counts a quarter.
// Fog grows linearly with distance from the camera: with a range of 30 to 160 it is half at 95.
// The arrays of 8 match the limit on point lights in render().
constexpr const char* kMeshFragment = R"(#version 330 core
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

// Serves particles, whose positions are in world space, and canvases, whose positions are in
// canvas units; u_transform makes the difference.
constexpr const char* kFlatVertex = R"(#version 330 core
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

// There is no untextured path: plain coloured shapes are drawn with the white texture bound, which
// leaves the vertex colour unchanged.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = v_color * texture(u_texture, v_uv); }
)";

// Returns a shader that the caller must delete; on failure it is deleted here and the driver's log
// becomes the error.
Result<GLuint> compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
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
    // The vertex shader is already compiled at this point and would leak.
    glDeleteShader(vs.value());
    return fs.error();
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs.value());
  glAttachShader(program, fs.value());
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them and frees them together with the
  // program.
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

// create() describes this layout to GL at attribute locations 0, 1 and 2, using offsetof; a new
// field needs an attribute there and an input in kFlatVertex.
struct FlatVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Read by the GPU as five vec4 in a row: the four columns of the matrix, then the colour at byte
// 64, 80 bytes in all. Gl::mesh() sets up locations 3 to 7 on that basis, so nothing may be put
// between or before them.
struct Instance {
  glm::mat4 model;
  glm::vec4 color;
};

// Our world looks down +Z with Y up; GL's eye space looks down -Z: mirror Z in the view.
glm::mat4 view_of(const Object& camera) {
  // A point 5 units ahead of the camera has z = +5 after the inverse and -5 after the mirror,
  // which is in front for glm::perspective.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position()) * glm::mat4_cast(camera.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

}  // namespace

// ---------------------------------------------------------------- mesh and texture caches

struct Renderer::Gl {
  GlName mesh_program;
  GlName flat_program;
  // The buffers of one mesh and the vertex array that ties them together. The weak owner does not
  // keep the mesh alive; it tells whether the address in the map still means the same mesh.
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GlName vao;
    GlName vertices;
    GlName indices;
    GlName instances;
    GLsizei index_count = 0;
  };
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  struct GpuTexture {
    std::weak_ptr<Texture> owner;
    // The version of the pixels last uploaded; a difference from the texture's own version asks
    // for another upload.
    std::uint64_t version = 0;
    GlName name;
  };
  std::unordered_map<const Texture*, GpuTexture> textures;
  GlName white;
  GlName soft_dot;  // particles: a round, soft-edged spot
  GlName font_texture;
  Font font;
  GlName flat_vao;
  GlName flat_buffer;
  std::vector<FlatVertex> flat;  // scratch
  // What one instanced call draws. The shared pointers keep mesh and texture alive while the batch
  // exists, so the raw addresses in its key cannot be taken over by other objects.
  struct Batch {
    MeshPtr mesh;
    TexturePtr texture;
    std::vector<Instance> instances;
  };
  // Whatever must be equal for surfaces to share a call is in the key: mesh, texture, unlit,
  // transparent, emission. Colour is not, since each instance carries its own. Kept between frames
  // so that the instance vectors keep their memory.
  std::map<std::tuple<const Mesh*, const Texture*, bool, bool, float>, Batch> batches;  // scratch
  std::unordered_map<std::string, GLint> uniform_cache;

  GLint uniform(GLuint program, const char* name) {
    // The program is part of the key because both programs have a u_texture, possibly at different
    // locations. A name that the program does not use gives -1, which is cached too and which
    // glUniform calls ignore.
    const std::string key = std::to_string(program) + name;
    auto it = uniform_cache.find(key);
    if (it != uniform_cache.end()) return it->second;
    const GLint loc = glGetUniformLocation(program, name);
    uniform_cache.emplace(key, loc);
    return loc;
  }

  // Uploads a mesh once and returns the stored copy afterwards. A new mesh may be allocated where
  // a dead one was; the expired owner gives that away, and the old buffers are replaced instead of
  // being drawn in its place.
  GpuMesh& mesh(const MeshPtr& m) {
    auto it = meshes.find(m.get());
    if (it != meshes.end() && !it->second.owner.expired()) return it->second;
    GpuMesh g;
    g.owner = m;
    g.vao = make_vertex_array();
    g.vertices = make_buffer();
    g.indices = make_buffer();
    g.instances = make_buffer();
    g.index_count = static_cast<GLsizei>(m->indices.size());
    glBindVertexArray(g.vao.id);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // The index buffer binding is recorded in the vertex array, so this has to happen while g.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must
    // be bound before the loop. It has no storage yet; render() fills it before each draw.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances.id);
    for (int k = 0; k < 5; ++k) {
      glEnableVertexAttribArray(static_cast<GLuint>(3 + k));
      glVertexAttribPointer(static_cast<GLuint>(3 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(k) * sizeof(glm::vec4)));
      // Steps these attributes once per instance instead of once per vertex.
      glVertexAttribDivisor(static_cast<GLuint>(3 + k), 1);
    }
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    auto [pos, inserted] = meshes.insert_or_assign(m.get(), std::move(g));
    return pos->second;
  }

  // Returns the GPU name of a texture, uploading it when it is new or its version has changed. No
  // texture, or one without a size, gives the white one. An upload changes the texture bound to
  // the active unit, so callers bind the returned name afterwards.
  GLuint texture(const TexturePtr& t) {
    if (!t || t->width <= 0 || t->height <= 0) return white.id;
    auto it = textures.find(t.get());
    if (it == textures.end() || it->second.owner.expired()) {
      GpuTexture g;
      g.owner = t;
      g.version = t->version + 1;  // forces the upload below
      g.name = make_texture();
      it = textures.insert_or_assign(t.get(), std::move(g)).first;
    }
    GpuTexture& g = it->second;
    if (g.version != t->version) {
      glBindTexture(GL_TEXTURE_2D, g.name.id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      g.version = t->version;
    }
    return g.name.id;
  }

  // Erasing an entry frees its GL objects through GlName. Entries whose mesh or texture is still
  // owned somewhere stay.
  void forget_expired() {
    std::erase_if(meshes, [](const auto& e) { return e.second.owner.expired(); });
    std::erase_if(textures, [](const auto& e) { return e.second.owner.expired(); });
  }
};

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {}

// Defined here because the unique_ptr needs the complete Gl type to delete it.
Renderer::~Renderer() = default;

// Needs a current GL context. Each early return frees what was made so far, since every GL object
// already belongs to a GlName.
Result<std::unique_ptr<Renderer>> Renderer::create() {
  // epoxy gives the version as major times ten plus minor, so 3.3 is 33.
  if (epoxy_gl_version() < 33) return Error{"OpenGL 3.3 or newer is needed"};
  std::unique_ptr<Renderer> r(new Renderer());
  auto mesh_program = link(kMeshVertex, kMeshFragment);
  if (!mesh_program) return mesh_program.error();
  auto flat_program = link(kFlatVertex, kFlatFragment);
  if (!flat_program) return flat_program.error();
  r->gl_->mesh_program = std::move(mesh_program.value());
  r->gl_->flat_program = std::move(flat_program.value());
  auto font = Font::load(WAVESHOOTER_FONT);
  if (!font) return font.error();
  r->gl_->font = std::move(font.value());

  const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
  r->gl_->white = fixed_texture(1, 1, white_pixel, GL_NEAREST);
  {
    constexpr int kDot = 64;
    // Every byte starts at 255 and only alpha is rewritten, so the spot is white and takes the
    // particle's colour.
    std::vector<std::uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y) {
      for (int x = 0; x < kDot; ++x) {
        // Measures from the pixel's centre and maps 0..64 to -1..1. Alpha is the square of one
        // minus the distance to the middle: halfway out it is 0.25 * 255, stored as 63, and in the
        // corners, beyond distance 1, it is clamped to 0.
        const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
        const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        dot[static_cast<std::size_t>((y * kDot + x) * 4 + 3)] = static_cast<std::uint8_t>(a * a * 255.0f);
      }
    }
    r->gl_->soft_dot = fixed_texture(kDot, kDot, dot.data(), GL_LINEAR);
  }
  r->gl_->font_texture =
      fixed_texture(Font::kAtlasSize, Font::kAtlasSize, r->gl_->font.atlas_rgba().data(), GL_LINEAR);

  r->gl_->flat_vao = make_vertex_array();
  r->gl_->flat_buffer = make_buffer();
  // The vertex array remembers the buffer's name and not its contents, so this setup is done once
  // and later glBufferData calls on the same buffer need no new pointers.
  glBindVertexArray(r->gl_->flat_vao.id);
  glBindBuffer(GL_ARRAY_BUFFER, r->gl_->flat_buffer.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glBindVertexArray(0);
  return r;
}

// ---------------------------------------------------------------- flat geometry (UI, particles)

namespace {

// Appends to a vertex list that it does not own. It points to the vector and not to its elements,
// so it stays valid when the vector grows.
struct FlatBatch {
  std::vector<FlatVertex>* out;
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
    // a top left, b top right, c bottom right, d bottom left
    out->insert(out->end(), {{a, {uv0.x, uv0.y}, color}, {b, {uv1.x, uv0.y}, color}, {c, {uv1.x, uv1.y}, color},
                             {a, {uv0.x, uv0.y}, color}, {c, {uv1.x, uv1.y}, color}, {d, {uv0.x, uv1.y}, color}});
  }
  // The rectangle's min is its top left, as canvas Y runs downwards, so uv0 belongs to the top
  // left corner as well.
  void rect(const Rect& r, glm::vec4 color, glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1}) {
    quad({r.min.x, r.min.y, 0}, {r.max.x, r.min.y, 0}, {r.max.x, r.max.y, 0}, {r.min.x, r.max.y, 0}, uv0, uv1, color);
  }
};

}  // namespace

// ---------------------------------------------------------------- render()


void Renderer::render(Scene& scene, int width, int height) {
  // Counted afresh on each call, over all cameras and canvases.
  stats_ = {};
  Gl& g = *gl_;
  RenderWorld& world = RenderWorld::in(scene);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the Z mirror of the view turns outward-wound triangles clockwise
  glClearColor(world.sky_color.r, world.sky_color.g, world.sky_color.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // A window of height 0 would otherwise divide by zero.
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  std::vector<Camera*> cameras;
  for (Camera* c : world.cameras) {
    if (c->active_and_enabled()) cameras.push_back(c);
  }
  // Stable, so that cameras of equal depth keep the order in which they registered.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // Lights: the first directional one is the sun; point lights by distance to the camera.
  glm::vec3 sun_direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
  glm::vec3 sun_color(0.0f);
  std::vector<const Light*> points;
  for (const Light* l : world.lights) {
    if (!l->active_and_enabled()) continue;
    if (l->kind == Light::Kind::directional) {
      // Black stands for "no sun yet", so a directional light with no colour or no intensity
      // leaves the place to the next one. With no sun at all the direction above is still sent,
      // but black light adds nothing.
      if (sun_color == glm::vec3(0.0f)) {
        sun_direction = glm::normalize(l->object().forward());
        sun_color = l->color * l->intensity;
      }
    } else {
      points.push_back(l);
    }
  }

  for (Camera* cam : cameras) {
    // Keeps the picture of the earlier cameras but forgets how near it was, so what this camera
    // draws cannot be hidden by it.
    if (cam->clear_depth_only) glClear(GL_DEPTH_BUFFER_BIT);
    const glm::mat4 projection = glm::perspective(glm::radians(std::clamp(cam->field_of_view, 1.0f, 179.0f)), aspect,
                                                  cam->near_plane, cam->far_plane);
    const glm::mat4 view = view_of(cam->object());
    const glm::mat4 view_proj = projection * view;
    const glm::vec3 eye = cam->object().position();

    // Batches: every renderer of one mesh, texture and lighting mode in one instanced call.
    for (auto& [key, batch] : g.batches) batch.instances.clear();
    for (const MeshRenderer* r : world.renderers) {
      if (!r->mesh || !r->material || (r->layer & cam->layer_mask) == 0 || !r->active_and_enabled()) continue;
      const Material& m = *r->material;
      // A colour faded below full alpha (a scope overlay fading out) blends, whatever the flag says.
      const bool transparent = m.transparent || m.color.a < 1.0f;
      // Fully faded surfaces would change no pixel, so they cost no instance.
      if (transparent && m.color.a <= 0.0f) continue;
      Gl::Batch& batch = g.batches[{r->mesh.get(), m.texture.get(), m.unlit, transparent, m.emission}];
      // The first instance for this camera also refreshes the shared pointers; a batch entry
      // created just now has none yet.
      if (batch.instances.empty()) {
        batch.mesh = r->mesh;
        batch.texture = m.texture;
      }
      batch.instances.push_back(Instance{r->object().world_matrix(), m.color});
    }
    const GLuint program = g.mesh_program.id;
    glUseProgram(program);
    glUniformMatrix4fv(g.uniform(program, "u_view_proj"), 1, GL_FALSE, glm::value_ptr(view_proj));
    glUniform3fv(g.uniform(program, "u_camera"), 1, glm::value_ptr(eye));
    glUniform3fv(g.uniform(program, "u_sun_direction"), 1, glm::value_ptr(sun_direction));
    glUniform3fv(g.uniform(program, "u_sun_color"), 1, glm::value_ptr(sun_color));
    glUniform3fv(g.uniform(program, "u_ambient"), 1, glm::value_ptr(world.ambient));
    // Sorted again for each camera, because the nearest lights depend on where it stands. Only the
    // first 8 are sent, the size of the shader's arrays.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
      return glm::distance(a->object().position(), eye) < glm::distance(b->object().position(), eye);
    });
    const int point_count = static_cast<int>(std::min<std::size_t>(points.size(), 8));
    glUniform1i(g.uniform(program, "u_point_count"), point_count);
    for (int i = 0; i < point_count; ++i) {
      const Light& l = *points[static_cast<std::size_t>(i)];
      const glm::vec3 p = l.object().position();
      const glm::vec3 c = l.color * l.intensity;
      // GL looks up array elements by names such as "u_point_range[3]".
      const std::string index = "[" + std::to_string(i) + "]";
      glUniform3fv(g.uniform(program, ("u_point_position" + index).c_str()), 1, glm::value_ptr(p));
      glUniform3fv(g.uniform(program, ("u_point_color" + index).c_str()), 1, glm::value_ptr(c));
      glUniform1f(g.uniform(program, ("u_point_range" + index).c_str()), l.range);
    }
    glUniform3fv(g.uniform(program, "u_fog_color"), 1, glm::value_ptr(world.fog_color));
    glUniform2f(g.uniform(program, "u_fog_range"), world.fog_start, world.fog_end);
    glUniform1i(g.uniform(program, "u_fog"), world.fog ? 1 : 0);
    glUniform1i(g.uniform(program, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (int pass = 0; pass < 2; ++pass) {  // opaque, then transparent
      if (pass == 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones in front, but write no depth, so
        // they do not cut holes into each other.
        glDepthMask(GL_FALSE);
      }
      for (auto& [key, batch] : g.batches) {
        const auto& [mesh_ptr, texture_ptr, unlit, transparent, emission] = key;
        const std::vector<Instance>& instances = batch.instances;
        if (instances.empty() || transparent != (pass == 1)) continue;
        const TexturePtr& texture = batch.texture;
        // Fetched before the vertex array is bound below: a first use builds the mesh and ends by
        // unbinding the vertex array.
        Gl::GpuMesh& gm = g.mesh(batch.mesh);
        glBindTexture(GL_TEXTURE_2D, g.texture(texture));
        glUniform1i(g.uniform(program, "u_textured"), texture ? 1 : 0);
        glUniform1i(g.uniform(program, "u_unlit"), unlit ? 1 : 0);
        glUniform1f(g.uniform(program, "u_emission"), emission);
        glBindVertexArray(gm.vao.id);
        glBindBuffer(GL_ARRAY_BUFFER, gm.instances.id);
        // Batches of one mesh with different textures share this buffer, so it is filled again
        // right before each draw. Giving it new storage spares the driver from waiting for a draw
        // that still reads the old data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, gm.index_count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(instances.size()));
        ++stats_.draw_calls;
        stats_.instances += static_cast<int>(instances.size());
        // Three indices make a triangle: 36 indices drawn 10 times add 12 * 10 = 120.
        stats_.triangles += gm.index_count / 3 * static_cast<int>(instances.size());
      }
    }
    // glClear obeys the depth mask too, so leaving it off would keep the next camera from clearing
    // its depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Particles: camera-facing quads.
    const glm::vec3 right = cam->object().right();
    const glm::vec3 up = cam->object().up();
    // Blended particles go first and additive ones second, each group in one draw, so glows add to
    // the smoke in front of which they are drawn.
    for (int additive = 0; additive < 2; ++additive) {
      g.flat.clear();
      FlatBatch batch{&g.flat};
      for (const ParticleSystem* ps : world.particle_systems) {
        if (!ps->active_and_enabled() || (ps->layer & cam->layer_mask) == 0 || ps->additive != (additive == 1)) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
          const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
          // s is half the side of the quad, as the corners lie at plus and minus s. With sizes
          // 0.12 and 0.02, a particle at half its life has s = 0.07 and a quad 0.14 wide.
          const float s = ps->size + (ps->end_size - ps->size) * t;
          const glm::vec4 c = ps->color + (ps->end_color - ps->color) * t;
          const glm::vec3 rx = right * s;
          const glm::vec3 uy = up * s;
          batch.quad(p.position - rx + uy, p.position + rx + uy, p.position + rx - uy, p.position - rx - uy, {0, 0},
                     {1, 1}, c);
        }
      }
      if (g.flat.empty()) continue;
      glEnable(GL_BLEND);
      // GL_ONE keeps all that is already there and adds the particle's light; the other factor
      // covers the background in proportion to alpha.
      glBlendFunc(GL_SRC_ALPHA, additive == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glUseProgram(g.flat_program.id);
      glUniformMatrix4fv(g.uniform(g.flat_program.id, "u_transform"), 1, GL_FALSE, glm::value_ptr(view_proj));
      glUniform1i(g.uniform(g.flat_program.id, "u_texture"), 0);
      glBindTexture(GL_TEXTURE_2D, g.soft_dot.id);
      glBindVertexArray(g.flat_vao.id);
      glBindBuffer(GL_ARRAY_BUFFER, g.flat_buffer.id);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.flat.size() * sizeof(FlatVertex)), g.flat.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.flat.size()));
      ++stats_.draw_calls;
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      glDisable(GL_BLEND);
    }

    // World-space canvases (health bars), seen by the cameras of the world layer.
    if ((cam->layer_mask & kLayerWorld) != 0) {
      for (Canvas* canvas : scene.find_all<Canvas>()) {
        // Only the canvas's own switch is tested here; paint_tree() leaves out objects that are
        // inactive in the hierarchy.
        if (!canvas->world_space || !canvas->enabled()) continue;
        const glm::vec2 size = canvas->world_size;
        // Centres the canvas on its object, then scales it to world units and turns Y up. For a
        // size of 100 x 20 and a scale of 0.01, the top left corner (0, 0) moves to (-50, -10) and
        // ends at (-0.5, 0.1).
        const glm::mat4 canvas_to_local = glm::scale(glm::mat4(1.0f), glm::vec3(canvas->world_scale, -canvas->world_scale, 1.0f)) *
                                          glm::translate(glm::mat4(1.0f), glm::vec3(-size.x * 0.5f, -size.y * 0.5f, 0.0f));
        draw_canvas(scene, *canvas, view_proj * canvas->object().world_matrix() * canvas_to_local, true);
      }
    }
  }

  // Screen canvases on top, lowest sort order first.
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.find_all<Canvas>()) {
    if (!c->world_space && c->enabled()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  // Screen canvases are layered by drawing order alone; the depth left by the last camera would
  // otherwise hide parts of them.
  glDisable(GL_DEPTH_TEST);
  for (Canvas* c : canvases) {
    const float s = c->scale();
    // Puts (0, 0) at the top left with Y down, in pixels. The canvas scale comes first: at a scale
    // of 2, canvas point (10, 10) lands on pixel (20, 20).
    const glm::mat4 to_ndc = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
    draw_canvas(scene, *c, to_ndc, false);
  }
  if (!overlay_text_.empty()) draw_overlay(width, height);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  // Every 300th frame, drops batches without instances for the last camera drawn, then the GPU
  // copies without an owner. The order matters, because a batch holds shared pointers that would
  // keep its mesh and texture from expiring. A batch dropped too early is simply made again.
  if (scene.engine().clock().frame_count() % 300 == 0) {
    std::erase_if(g.batches, [](const auto& e) { return e.second.instances.empty(); });
    g.forget_expired();
  }
}

// ---------------------------------------------------------------- the UI

namespace {

// Builds the flat vertices of one canvas, flushing a draw whenever the texture changes.
class CanvasPainter {
 public:
  CanvasPainter(Renderer::Gl& g, const glm::mat4& transform, RenderStats& stats, GLuint white, GLuint font)
      : g_(g), transform_(transform), stats_(stats), white_(white), font_(font) {}
  // Draws what is still pending, so the painter must go out of scope while the blend and depth
  // state it needs is set.
  ~CanvasPainter() { flush(); }
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  // To be called before vertices are added: those already waiting belong to the previous texture
  // and are drawn first, which also keeps the painting order.
  void use(GLuint texture) {
    if (texture != texture_) flush();
    texture_ = texture;
  }
  FlatBatch batch() { return FlatBatch{&vertices_}; }
  std::vector<FlatVertex>& vertices() { return vertices_; }
  GLuint white() const { return white_; }
  GLuint font() const { return font_; }

  void flush();

 private:
  Renderer::Gl& g_;
  glm::mat4 transform_;
  RenderStats& stats_;
  GLuint white_;
  GLuint font_;
  // 0 until the first use(); flush() then falls back to white.
  GLuint texture_ = 0;
  std::vector<FlatVertex> vertices_;
};

}  // namespace

void CanvasPainter::flush() {
  if (vertices_.empty()) return;
  // Sets the program, transform and bindings each time, because uploads in Gl::texture() and other
  // drawing may have changed them in between.
  glUseProgram(g_.flat_program.id);
  glUniformMatrix4fv(g_.uniform(g_.flat_program.id, "u_transform"), 1, GL_FALSE, glm::value_ptr(transform_));
  glUniform1i(g_.uniform(g_.flat_program.id, "u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_ != 0 ? texture_ : white_);
  glBindVertexArray(g_.flat_vao.id);
  glBindBuffer(GL_ARRAY_BUFFER, g_.flat_buffer.id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FlatVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats_.draw_calls;
  vertices_.clear();
}

namespace {

void paint_image(CanvasPainter& p, Renderer::Gl& g, const Image& image, const Rect& r, glm::vec4 tint) {
  p.use(image.texture ? g.texture(image.texture) : p.white());
  const glm::vec4 color = image.color * tint;
  const float f = image.fill_amount();
  FlatBatch b = p.batch();
  switch (image.fill) {
    case Image::Fill::none: b.rect(r, color); break;
    case Image::Fill::horizontal:
      // The texture is cut by the same fraction as the rectangle, so the picture is uncovered and
      // not squeezed. At 0.25, a 200 wide image draws 50 units and u from 0 to 0.25.
      if (f > 0.0f) b.rect(Rect{r.min, {r.min.x + r.size().x * f, r.max.y}}, color, {0, 0}, {f, 1});
      break;
    case Image::Fill::vertical:
      // Fills from the bottom up: at 0.25 the lowest quarter is drawn, with v from 0.75 to 1.
      if (f > 0.0f) b.rect(Rect{{r.min.x, r.max.y - r.size().y * f}, r.max}, color, {0, 1 - f}, {1, 1});
      break;
    case Image::Fill::radial: {
      // Clockwise from the top, as a fan of thin triangles.
      const glm::vec2 c = r.center();
      const glm::vec2 half = r.size() * 0.5f;
      // A full turn has 48 slices of 7.5 degrees, so half a turn takes 24. Rounding up and the
      // minimum of 1 give even a tiny fill a triangle.
      const int steps = std::max(1, static_cast<int>(std::ceil(f * 48.0f)));
      // t is the fraction of a turn: 0 is the top, 0.25 the right side. The points lie on the
      // ellipse that fits the rectangle, so its corners stay empty.
      auto at = [&](float t) {
        const float a = t * 2.0f * 3.14159265f;
        return glm::vec2(c.x + std::sin(a) * half.x, c.y - std::cos(a) * half.y);
      };
      if (f <= 0.0f) break;
      for (int i = 0; i < steps; ++i) {
        const glm::vec2 p0 = at(f * static_cast<float>(i) / static_cast<float>(steps));
        const glm::vec2 p1 = at(f * static_cast<float>(i + 1) / static_cast<float>(steps));
        // Takes the texture coordinate from the point's place in the rectangle, so the picture
        // stays put while the fill grows.
        auto uv = [&](glm::vec2 q) { return (q - r.min) / r.size(); };
        p.vertices().insert(p.vertices().end(), {{{c, 0}, uv(c), color}, {{p0, 0}, uv(p0), color}, {{p1, 0}, uv(p1), color}});
      }
      break;
    }
  }
}

void paint_text(CanvasPainter& p, const Font& font, const Text& text, const Rect& r) {
  if (text.text.empty()) return;
  p.use(p.font());
  // Glyph measures are stored for kBakedPixels, 72: text of size 18 scales them by 0.25.
  const float scale = text.font_size / Font::kBakedPixels;
  std::vector<std::string_view> lines;
  std::string_view rest = text.text;
  // Splits at line breaks, keeping empty lines: "a\n" gives "a" and an empty line, which still
  // counts for the height. The views point into text.text and copy nothing.
  while (true) {
    const auto nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  const float line_height = text.font_size * 1.2f;
  // The baseline of the first line, with the whole block centred on the rectangle. At size 20 a
  // line is 24 high, so two lines start 24 above the centre; then come half the spare 4 units and
  // the scaled ascent.
  float y = r.center().y - line_height * static_cast<float>(lines.size()) * 0.5f + font.ascent() * scale +
            (line_height - text.font_size) * 0.5f;
  FlatBatch b = p.batch();
  for (std::string_view line : lines) {
    const float w = font.measure(line, text.font_size);
    // Each line is aligned by its own width. Nothing is clipped, so a long line runs out of the
    // rectangle.
    float x = text.align == Text::Align::left ? r.min.x : text.align == Text::Align::right ? r.max.x - w : r.center().x - w * 0.5f;
    for (char ch : line) {
      const Font::Glyph& gl = font.glyph(ch);
      const glm::vec2 top_left(x + gl.offset.x * scale, y + gl.offset.y * scale);
      // Glyph quads use the text's colour alone; a button's tint does not reach them.
      b.rect(Rect{top_left, top_left + gl.size * scale}, text.color, gl.uv_min, gl.uv_max);
      x += gl.advance * scale;
    }
    y += line_height;
  }
}

// Sizes follow the height: a slider 20 high gets a track 8 high and a knob 14 wide. The knob is
// centred on the value, so at either end half of it sticks out of the rectangle.
void paint_slider(CanvasPainter& p, const Slider& slider, const Rect& r) {
  p.use(p.white());
  FlatBatch b = p.batch();
  const float h = r.size().y;
  const Rect track{{r.min.x, r.center().y - h * 0.2f}, {r.max.x, r.center().y + h * 0.2f}};
  b.rect(track, slider.track_color);
  const float x = r.min.x + r.size().x * std::clamp(slider.normalized(), 0.0f, 1.0f);
  b.rect(Rect{track.min, {x, track.max.y}}, slider.fill_color);
  b.rect(Rect{{x - h * 0.35f, r.min.y}, {x + h * 0.35f, r.max.y}}, glm::vec4(0.95f, 0.95f, 0.95f, 1.0f));
}

// Paints an object before its children and the children in order, so later ones cover earlier
// ones. An inactive object hides its whole subtree, while one without a RectTransform paints
// nothing itself and still passes on to its children.
void paint_tree(CanvasPainter& p, Renderer::Gl& g, const Object& o) {
  if (!o.active_in_hierarchy()) return;
  if (const RectTransform* rt = o.get<RectTransform>()) {
    const Rect r = rt->rect();
    const Button* button = o.get<Button>();
    const glm::vec4 tint = button != nullptr ? button->tint() : glm::vec4(1.0f);
    // Image, slider and text of one object are layered in this order, so a label lies on top of
    // its background.
    if (const Image* image = o.get<Image>(); image != nullptr && image->enabled()) paint_image(p, g, *image, r, tint);
    if (const Slider* slider = o.get<Slider>(); slider != nullptr && slider->enabled()) paint_slider(p, *slider, r);
    if (const Text* text = o.get<Text>(); text != nullptr && text->enabled()) paint_text(p, g.font, *text, r);
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) paint_tree(p, g, o.child(i));
}

}  // namespace

// Both sides of a canvas are drawn. One in the world is tested against depth, so walls hide it,
// but writes none: its quads share a plane and are layered by drawing order.
void Renderer::draw_canvas(Scene&, Canvas& canvas, const glm::mat4& transform, bool in_world) {
  Gl& g = *gl_;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (in_world) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
  {
    // The extra scope makes the painter's destructor draw the last vertices before the state is
    // put back below.
    CanvasPainter painter(g, transform, stats_, g.white.id, g.font_texture.id);
    paint_tree(painter, g, canvas.object());
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void Renderer::draw_overlay(int width, int height) {
  Gl& g = *gl_;
  {
    // Works in pixels, without any canvas scale. Culling is on here, and the quads pass because
    // they run clockwise on the screen, which render() declared to be the front.
    const glm::mat4 to_ndc = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CanvasPainter painter(g, to_ndc, stats_, g.white.id, g.font_texture.id);
    Text line;
    line.text = overlay_text_;
    line.font_size = 18.0f;
    line.align = Text::Align::left;
    line.color = {1.0f, 1.0f, 0.4f, 1.0f};
    painter.use(painter.white());
    painter.batch().rect(Rect{{4, 4}, {12 + g.font.measure(overlay_text_, 18.0f), 30}}, {0, 0, 0, 0.55f});
    // Left-aligned text uses only the left edge and the vertical centre of this rectangle, so a
    // line may go on past 400.
    paint_text(painter, g.font, line, Rect{{8, 4}, {400, 30}});
    // Drawn now and not by the destructor, which would run after blending has been switched off.
    painter.flush();
    glDisable(GL_BLEND);
  }
}

// Reads the framebuffer currently bound for reading, so it has to follow render() before the
// buffers are swapped. Returns RGBA rows from the top.
std::vector<std::uint8_t> Renderer::read_pixels(int width, int height) const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom.
  std::vector<std::uint8_t> flipped(rgba.size());
  const auto row = static_cast<std::size_t>(width * 4);
  for (int y = 0; y < height; ++y) {
    // Row 0 of the result comes from GL's last row: with a height of 3, rows 0, 1, 2 are taken
    // from 2, 1, 0.
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  return flipped;
}

}  // namespace engine
