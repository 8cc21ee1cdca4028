/*
 * Builds and keeps the GL objects that outlive a frame. The mesh and texture caches are keyed by
 * the address of the CPU object and hold a weak pointer beside it, so an entry whose owner has
 * died is rebuilt on lookup or dropped by forget_expired(). Resources::create() makes the programs
 * and fixed textures, set_font() adds the atlas, and Resources::texture() picks the GL name for a
 * draw command. All of it needs the GL context to be current, the destruction of entries included.
 */
#include "gl_resources.hpp"

// Sections: mesh and texture caches -> flat stream -> the renderer's own textures.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/core/startup_timings.hpp"
#include "engine/ui/font.hpp"

namespace engine {

// ---------------------------------------------------------------- mesh and texture caches

std::vector<MipLevel> mip_levels_below(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<MipLevel> levels;
  const std::vector<std::uint8_t>* above = &rgba;
  // Each side halves, rounding down, and stops at 1 while the other goes on: 5 x 3 gives 2 x 1,
  // then 1 x 1. A 1 x 1 picture gives no levels.
  while (width > 1 || height > 1) {
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    MipLevel below{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    auto at = [&](int x, int y, int k) {
      x = std::min(x, width - 1);  // an odd or 1-wide level repeats its last texel
      y = std::min(y, height - 1);
      return static_cast<int>((*above)[static_cast<std::size_t>((y * width + x) * 4 + k)]);
    };
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int k = 0; k < 4; ++k) {
          const int sum = at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                          at(2 * x + 1, 2 * y + 1, k);
          // Adding 2 rounds to nearest: texels 1, 1, 1, 0 sum to 3 and give 1, where plain
          // division would give 0. Four texels of 255 give 1022 / 4 = 255, so the byte cannot
          // overflow.
          below.rgba[static_cast<std::size_t>((y * w + x) * 4 + k)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    levels.push_back(std::move(below));
    above = &levels.back().rgba;  // read only until the next push_back, which may move the levels
    width = w;
    height = h;
  }
  return levels;
}

// Looks the mesh up by address. An address can be reused after a mesh dies, so a hit counts only
// while its owner lives; otherwise a new entry replaces the old one, whose GL names are released
// by the move. A live entry is returned as it is, without comparing its contents with the mesh.
// The reference stays good until the entry is erased, as rehashing an unordered_map does not move
// its elements.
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
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so
  // the vertex buffer must stay bound until attributes 0, 1, 2 and 8 are described. The numbers
  // are the locations in the mesh vertex shader; ao takes 8 because the instance data fills 3 to
  // 7.
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, ao)));
  // This binding is stored in the vertex array, so it has to happen while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
               m->indices.data(), GL_STATIC_DRAW);
  // From here on, attributes read the instance buffer. It gets no storage yet; only its layout is
  // recorded.
  glBindBuffer(GL_ARRAY_BUFFER, g.instances.id());
  for (int k = 0; k < 5; ++k) {  // four matrix columns and the colour
    glEnableVertexAttribArray(static_cast<GLuint>(3 + k));
    // Each column is a vec4 of 16 bytes, so k = 3 reads the last matrix column at byte 48 and k =
    // 4 the colour at byte 64. Instance must keep that layout.
    glVertexAttribPointer(static_cast<GLuint>(3 + k), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(k) * sizeof(glm::vec4)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(static_cast<GLuint>(3 + k), 1);
  }
  // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  return meshes_.insert_or_assign(m.get(), std::move(g)).first->second;
}

// Erasing an entry destroys its GlName members, which delete the vertex array and buffers.
void MeshCache::forget_expired() {
  std::erase_if(meshes_, [](const auto& e) { return e.second.owner.expired(); });
}

// Finds or makes the entry, lets the texture prepare its pixels, then uploads if the versions
// differ. An upload leaves the texture bound on the active unit, so callers bind what they want
// after this call.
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
  // Runs before the version and size are read, so the test below sees the texture as this call
  // leaves it.
  t->ensure_pixels(folder_);
  // With too few bytes nothing is uploaded and g.version stays behind, so the next call tries
  // again.
  if (g.version != t->version && t->rgba.size() >= static_cast<std::size_t>(t->width * t->height * 4)) {
    const startup::Timed timed("texture upload");
    glBindTexture(GL_TEXTURE_2D, g.name.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mipmaps are made here on the CPU: a software rasteriser would build the shaders of
    // its own mipmap path in the first frame, which costs far more than these few averages.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    int level = 1;
    // The mipmapped minifying filter below needs the whole chain down to 1 x 1; with a level
    // absent the texture would be incomplete and sample as black.
    for (const MipLevel& m : mip_levels_below(t->width, t->height, t->rgba)) {
      glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = t->tiles ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version;
  }
  return g.name.id();
}

void TextureCache::forget_expired() {
  std::erase_if(textures_, [](const auto& e) { return e.second.owner.expired(); });
}

// ---------------------------------------------------------------- shadow map and scene target

bool ShadowMap::ensure(int wanted) {
  // Nothing is rebuilt while the size stays the same. Otherwise the assignments below release the
  // old texture and framebuffer.
  if (wanted == size && framebuffer.id() != 0) return true;
  texture = make_texture();
  framebuffer = make_framebuffer();
  size = wanted;
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth gives each lookup a 2 x 2 blend: soft edges cheaply.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup compare instead of returning depth, as the sampler2DShadow in the mesh shader
  // requires. GL_LEQUAL gives 1, lit, where the point is no farther from the sun than the stored
  // depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  // The caller may be in the middle of drawing to another framebuffer, so its binding is put back
  // below.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.id(), 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reading are turned off. Both settings
  // belong to the bound framebuffer, which is why they come after the bind.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // Forgetting the size makes the next call with the same size try again instead of taking the
  // early return.
  if (!complete) size = 0;
  return complete;
}

// Follows the same pattern as ShadowMap::ensure(): reuse at an unchanged size, else replace all
// three objects, and clear the size on failure so that the next call retries.
bool SceneTarget::ensure(int w, int h) {
  if (w == width && h == height && framebuffer.id() != 0) return true;
  framebuffer = make_framebuffer();
  color = make_texture();
  depth = make_renderbuffer();
  width = w;
  height = h;
  glBindTexture(GL_TEXTURE_2D, color.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is a single level, and GL's default minifying filter expects mipmaps, so the filter must
  // be set for the texture to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Depth is only tested here, never sampled, so a renderbuffer is enough.
  glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.id());
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) width = height = 0;
  return complete;
}

// ---------------------------------------------------------------- flat stream

FlatStream FlatStream::create() {
  FlatStream s;
  s.vao_ = make_vertex_array();
  s.vertices_ = make_buffer();
  s.indices_ = make_buffer();
  glBindVertexArray(s.vao_.id());
  // Bound before the attribute pointers, which record it. Locations 0, 1 and 2 are those of the
  // flat vertex shader.
  glBindBuffer(GL_ARRAY_BUFFER, s.vertices_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                        reinterpret_cast<void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices_.id());  // the vertex array keeps this binding
  glBindVertexArray(0);
  return s;
}

void FlatStream::upload(const DrawList& list) {
  // Must come first: GL_ELEMENT_ARRAY_BUFFER below means the index buffer of the bound vertex
  // array. It also stays bound afterwards for the caller's glDrawElements.
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  // Replacing the whole store lets the driver hand out fresh memory instead of waiting for draws
  // that still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)), list.vertices().data(),
               GL_STREAM_DRAW);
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
  // With one level only, `filter` has to be one without mipmaps, such as GL_NEAREST or GL_LINEAR.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  return t;
}

// White everywhere, with the shape in alpha alone: the square of one minus the distance from the
// centre, which falls to zero at the inscribed circle.
std::vector<std::uint8_t> soft_dot_pixels(int size) {
  std::vector<std::uint8_t> dot(static_cast<std::size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Texel centres mapped to -1..1. At size 64, x = 0 gives -0.984 and x = 32 gives 0.016, so
      // the four middle texels reach alpha 243 and the corners, past distance 1, are clamped to 0.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      dot[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * a * 255.0f);
    }
  }
  return dot;
}

}  // namespace

Result<Resources> Resources::create() {
  // Held in an optional so that reset() can end this timing before the texture timing starts; an
  // early error return ends it too.
  std::optional<startup::Timed> programs_timed(std::in_place, "shader programs");
  auto programs = Programs::create();
  if (!programs) return programs.error();
  programs_timed.reset();
  const startup::Timed timed("renderer textures");
  Resources r;
  r.mesh_program = std::move(programs.value().mesh);
  r.flat_program = std::move(programs.value().flat);
  r.depth_program = std::move(programs.value().depth);
  r.sky_program = std::move(programs.value().sky);
  r.stretch_program = std::move(programs.value().stretch);
  // A core profile context draws only with a vertex array bound, even when no attribute is read.
  r.empty_vertex_array = make_vertex_array();
  const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
  // Sampling white multiplies by one, so draws without a picture can use the same shader.
  r.white = fixed_texture(1, 1, white_pixel, GL_NEAREST);
  constexpr int kDot = 64;
  r.soft_dot = fixed_texture(kDot, kDot, soft_dot_pixels(kDot).data(), GL_LINEAR);
  r.flat = FlatStream::create();
  return r;
}

// Checks that the atlas is square RGBA of exactly the stated size before uploading. On failure the
// earlier atlas stays; on success it is replaced and released.
Status Resources::set_font(const Font& font) {
  if (font.atlas_size() <= 0 ||
      font.atlas_rgba().size() != static_cast<std::size_t>(font.atlas_size() * font.atlas_size() * 4)) {
    return Error{"the font has no atlas to upload"};
  }
  font_atlas = fixed_texture(font.atlas_size(), font.atlas_size(), font.atlas_rgba().data(), GL_LINEAR);
  return Ok{};
}

// An image with no usable picture falls back to white and so shows its plain vertex colour. The
// font atlas name is 0 until set_font() has succeeded.
GLuint Resources::texture(const DrawTexture& t) {
  switch (t.kind) {
    case DrawTexture::Kind::white: return white.id();
    case DrawTexture::Kind::font_atlas: return font_atlas.id();
    case DrawTexture::Kind::image: return textures.get(t.image, white.id());
  }
  return white.id();
}

}  // namespace engine
