#pragma once
// What the UI draws, as data: vertices (position, uv, colour), an index buffer of triangles,
// and commands that each draw a range of indices with one texture and one clip rect. The
// widgets fill it on the CPU; a graphics back end only uploads and draws it, command by
// command, in order.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/texture.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

struct DrawVertex {
  glm::vec3 position{0.0f};  // canvas units, z = 0 (particles: world units)
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// What a command samples: plain white (colour only), the font atlas, or an image's texture.
struct DrawTexture {
  enum class Kind { white, font_atlas, image };
  Kind kind = Kind::white;
  TexturePtr image;  // with Kind::image; an empty or zero-sized one draws as white

  static DrawTexture white() { return {}; }
  static DrawTexture font_atlas() { return {Kind::font_atlas, nullptr}; }
  // The texture itself, or white when there is none.
  static DrawTexture of(const TexturePtr& texture);
  bool operator==(const DrawTexture& other) const { return kind == other.kind && image == other.image; }
};

struct DrawCommand {
  DrawTexture texture;
  Rect clip;                      // nothing outside it shows [Units: canvas]
  std::uint32_t first_index = 0;  // into DrawList::indices()
  std::uint32_t index_count = 0;  // a multiple of 3
};

class DrawList {
 public:
  // The clip of a list with no masks: everything shows.
  static Rect no_clip();

  DrawList() = default;

  // Empties the list (keeping its storage) and resets the texture and clip.
  void clear();

  // Geometry added from now on samples `texture`.
  void set_texture(const DrawTexture& texture) { texture_ = texture; }
  // Geometry added from now on is clipped to `r` within the current clip, until pop_clip().
  void push_clip(const Rect& r);
  void pop_clip();
  const Rect& clip() const { return clip_stack_.empty() ? no_clip_ : clip_stack_.back(); }

  // An axis-aligned quad, `uv0` at its top left and `uv1` at its bottom right. Dropped when
  // it lies wholly outside the clip.
  void add_rect(const Rect& r, glm::vec4 color, glm::vec2 uv0 = {0.0f, 0.0f}, glm::vec2 uv1 = {1.0f, 1.0f});
  // A triangle; dropped when its bounds lie wholly outside the clip.
  void add_triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
  // A quad of any shape: a top left, b top right, c bottom right, d bottom left (in uv).
  // Never dropped (billboards in the world have no canvas clip).
  void add_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return indices_.empty(); }

 private:
  // Makes the last command take `index_count` more indices, starting a new command when
  // the texture or clip changed since it.
  void extend_command(std::uint32_t index_count);
  bool outside_clip(glm::vec2 min, glm::vec2 max) const;

  std::vector<DrawVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  DrawTexture texture_;
  std::vector<Rect> clip_stack_;
  Rect no_clip_ = no_clip();
};

}  // namespace engine
