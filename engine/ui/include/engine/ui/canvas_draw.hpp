#pragma once
// The UI's part of drawing a frame: the widgets of every shown canvas tessellated into draw
// lists, on the CPU. A back end draws the world-space lists into the scene and the screen
// lists over it; nothing here needs a graphics context.

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/ui/draw_list.hpp"

namespace engine {

class Canvas;
class Font;
class Scene;
class Text;

// One canvas's geometry and where it goes.
struct CanvasDrawList {
  DrawList list;
  bool world_space = false;
  float scale = 1.0f;                // screen canvases: screen pixels per canvas unit
  glm::mat4 object_to_world{1.0f};   // world-space canvases: their object's world matrix,
  glm::mat4 canvas_to_object{1.0f};  // and the canvas rect on it (centred, y up, world_scale)
};

class UiDrawData {
 public:
  // Rebuilds every list from the scene's enabled canvases (storage is kept between frames).
  void build(Scene& scene, const Font& font);
  // Screen canvases, lowest sort order first: the order they are drawn in, over the scene.
  const std::vector<CanvasDrawList>& screen() const { return screen_; }
  // World-space canvases (health bars), in scene order.
  const std::vector<CanvasDrawList>& world() const { return world_; }

 private:
  std::vector<CanvasDrawList> screen_;
  std::vector<CanvasDrawList> world_;
};

// Appends the widgets of `canvas` to `out` in drawing order: each object's image, slider and
// text, then its children. Inactive objects and disabled widgets add nothing.
void draw_widgets(const Canvas& canvas, const Font& font, DrawList& out);

// Appends the glyph quads of `text` laid out in `r`: lines centred vertically as a block,
// each aligned horizontally as the text says.
void draw_text(DrawList& out, const Font& font, const Text& text, const Rect& r);

}  // namespace engine
