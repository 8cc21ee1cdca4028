#pragma once
// A canvas: the root of a UI tree. A screen canvas is scaled from its reference resolution
// to the screen by height (so the layout keeps its proportions on any phone); a world-space
// canvas hangs in the scene (a creature's health bar) with `world_scale` world units per
// canvas unit, centred on its object.

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 reference_resolution{1280.0f, 720.0f};
  bool world_space = false;
  glm::vec2 world_size{100.0f, 20.0f};  // world-space canvases: their rect [Units: canvas]
  float world_scale = 0.01f;            // world units per canvas unit
  int sort_order = 0;                   // higher canvases draw on top and take touches first

  // Screen pixels per canvas unit.
  float scale() const;
  // The canvas's own rect in canvas units (the screen, or world_size).
  Rect root_rect() const;
  // From screen pixels to canvas units and back.
  glm::vec2 to_canvas(glm::vec2 screen_px) const { return screen_px / scale(); }

 protected:
  void awake() override;
  void on_scene_handover(Scene& previous) override;
};

}  // namespace engine
