#pragma once
// UI layout: every widget object carries a RectTransform placed inside its parent's rect by
// anchors (fractions of the parent), a pivot and an offset. Canvas units have their origin
// at the top left with y growing downwards, like the screen.

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Canvas;

struct Rect {
  glm::vec2 min{0.0f};  // top left
  glm::vec2 max{0.0f};  // bottom right
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchor_min{0.5f};  // fractions of the parent rect [Limit: 0..1]
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};              // fraction of this rect placed at the anchored position
  glm::vec2 anchored_position{0.0f};  // [Units: canvas]
  glm::vec2 size{100.0f};             // added to the anchors' span (with point anchors: the size)
  bool safe_area = false;             // laid out in the part of its parent inside the canvas's safe rect
  // Steps out of the way of an overlay along the top (bottom) edge whose columns it shares, by
  // that overlay's height, when it lies in the same half of the canvas: a row under a banner
  // moves down as a whole and keeps its order. Not inherited: set it on a row's outer rects.
  bool clear_of_overlays = false;

  // Places the rect at a point anchor of the parent with this size and offset.
  void place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 rect_size, glm::vec2 rect_pivot = glm::vec2(0.5f));
  // Fills the parent rect, inset by `margin` on every side.
  void stretch(float margin = 0.0f);

  // This rect in its canvas's units.
  Rect rect() const;
  // The canvas above this object, or nullptr.
  Canvas* canvas() const;
};

}  // namespace engine
