#pragma once
// A canvas: the root of a UI tree. A screen canvas is scaled from its reference resolution
// to the screen by height (so the layout keeps its proportions on any phone); a world-space
// canvas hangs in the scene (a creature's health bar) with `world_scale` world units per
// canvas unit, centred on its object. A canvas in `fit` mode scales so that the whole
// reference rect fits on the screen: a layout that holds at the reference size then holds on
// every screen shape (wider phones get more width, tablets and portrait windows more height).
//
// Safe-area insets (a notch, rounded corners) are a process setting the app sets once;
// objects whose RectTransform asks for `safe_area` are laid out inside them.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// Fractions of the screen's width (left, right) and height (top, bottom) kept clear.
struct SafeAreaInsets {
  float left = 0.0f;  // [Limit: 0..0.25]
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// A part of the screen that an overlay drawn above every canvas holds for now (a banner ad),
// in fractions of the screen's width and height.
struct OverlayRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

class Canvas : public Component {
 public:
  enum class Scale { by_height, fit };
  glm::vec2 reference_resolution{1280.0f, 720.0f};
  Scale scale_mode = Scale::by_height;
  bool world_space = false;
  glm::vec2 world_size{100.0f, 20.0f};  // world-space canvases: their rect [Units: canvas]
  float world_scale = 0.01f;            // world units per canvas unit
  int sort_order = 0;                   // higher canvases draw on top and take touches first

  // Screen pixels per canvas unit.
  float scale() const;
  // The canvas's own rect in canvas units (the screen, or world_size).
  Rect root_rect() const;
  // The root rect less the safe-area insets (world-space canvases: the root rect).
  Rect safe_rect() const;

  // The insets every screen canvas keeps clear; values outside 0..0.25 are clamped.
  static void set_safe_area(SafeAreaInsets insets);
  static SafeAreaInsets safe_area();
  // What the overlay above every canvas holds now; rects that clear_of_overlays asks for step
  // out of their way. Set each frame by whoever draws that overlay; empty when it shows nothing.
  static void set_overlays(std::vector<OverlayRect> overlays);
  static const std::vector<OverlayRect>& overlays();
  // From screen pixels to canvas units and back.
  glm::vec2 to_canvas(glm::vec2 screen_px) const { return screen_px / scale(); }

 protected:
  void awake() override;
  void on_scene_handover(Scene& previous) override;
};

}  // namespace engine
