/*
 * Gathers geometry into one vertex and one index buffer and divides it into commands. add_rect()
 * and add_triangle() first test their bounds against the current clip; what passes is appended,
 * and extend_command() then lengthens the last command or opens a new one. Changing the texture or
 * clip adds no command by itself: the state counts only when geometry follows.
 */
#include "engine/ui/draw_list.hpp"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {
namespace {

bool same_rect(const Rect& a, const Rect& b) { return a.min == b.min && a.max == b.max; }

}  // namespace

DrawTexture DrawTexture::of(const TexturePtr& texture) {
  if (!texture) return white();
  return {Kind::image, texture};
}

Rect DrawList::no_clip() { return Rect{glm::vec2(-1.0e30f), glm::vec2(1.0e30f)}; }

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  texture_ = DrawTexture::white();
  clip_stack_.clear();
}

void DrawList::push_clip(const Rect& r) {
  const Rect& outer = clip();
  // A nested clip can only narrow the outer one: 50..200 inside 0..100 leaves 50..100. It is
  // worked out before the push because outer may refer into the stack, which push_back can
  // reallocate.
  Rect inner{glm::max(outer.min, r.min), glm::min(outer.max, r.max)};
  inner.max = glm::max(inner.max, inner.min);  // disjoint: an empty clip that shows nothing
  clip_stack_.push_back(inner);
}

void DrawList::pop_clip() {
  if (!clip_stack_.empty()) clip_stack_.pop_back();
}

bool DrawList::outside_clip(glm::vec2 min, glm::vec2 max) const {
  const Rect& c = clip();
  if (c.max.x <= c.min.x || c.max.y <= c.min.y) return true;  // an empty clip (disjoint masks) shows nothing
  // Merely touching counts as outside: a shape ending at x = 10 shows nothing in a clip that
  // starts there.
  return max.x <= c.min.x || min.x >= c.max.x || max.y <= c.min.y || min.y >= c.max.y;
}

void DrawList::extend_command(std::uint32_t index_count) {
  if (commands_.empty() || !(commands_.back().texture == texture_) || !same_rect(commands_.back().clip, clip())) {
    // The indices must already be in the buffer when this runs, since the start is counted back
    // from its end: with 12 indices, 6 of them new, the command starts at 6.
    commands_.push_back(DrawCommand{texture_, clip(), static_cast<std::uint32_t>(indices_.size() - index_count), 0});
  }
  commands_.back().index_count += index_count;
}

void DrawList::add_rect(const Rect& r, glm::vec4 color, glm::vec2 uv0, glm::vec2 uv1) {
  // The corners are sorted for the test only; a mirrored rect is still added as given.
  if (outside_clip(glm::min(r.min, r.max), glm::max(r.min, r.max))) return;
  add_quad({r.min.x, r.min.y, 0.0f}, {r.max.x, r.min.y, 0.0f}, {r.max.x, r.max.y, 0.0f}, {r.min.x, r.max.y, 0.0f}, uv0, uv1,
           color);
}

void DrawList::add_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {DrawVertex{a, {uv0.x, uv0.y}, color}, DrawVertex{b, {uv1.x, uv0.y}, color},
                                     DrawVertex{c, {uv1.x, uv1.y}, color}, DrawVertex{d, {uv0.x, uv1.y}, color}});
  // Two triangles a-b-c and a-c-d, wound as the rest of the UI.
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  extend_command(6);
}

void DrawList::add_triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  const glm::vec2 lo = glm::min(glm::min(glm::vec2(a.position), glm::vec2(b.position)), glm::vec2(c.position));
  const glm::vec2 hi = glm::max(glm::max(glm::vec2(a.position), glm::vec2(b.position)), glm::vec2(c.position));
  if (outside_clip(lo, hi)) return;
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {first, first + 1, first + 2});
  extend_command(3);
}

}  // namespace engine
