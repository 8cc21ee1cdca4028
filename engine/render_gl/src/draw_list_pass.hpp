#pragma once
// The UI part of a frame: uploads a draw list and draws its commands in order, blended, each
// with its texture. Screen lists go over the frame with their clip rects as scissor boxes;
// world-space lists go into the scene, depth-tested against it (a scissor box is a screen
// rectangle, so their clip rects do not apply).

#include <glm/mat4x4.hpp>

#include "engine/ui/draw_list.hpp"
#include "gl_resources.hpp"

namespace engine {

struct RenderStats;

class DrawListPass {
 public:
  explicit DrawListPass(Resources& resources) : resources_(&resources) {}

  // Draws `list` over a `width` x `height` frame at `scale` screen pixels per canvas unit.
  void draw_screen(const DrawList& list, float scale, int width, int height, RenderStats& stats);
  // Draws `list` into the scene through `canvas_to_clip` (view-projection and placement).
  void draw_world(const DrawList& list, const glm::mat4& canvas_to_clip, RenderStats& stats);

 private:
  // Uploads `list` and draws its commands; `scissor` maps a clip rect to the GL state.
  template <typename Scissor>
  void draw(const DrawList& list, const glm::mat4& transform, Scissor scissor, RenderStats& stats);

  Resources* resources_;
};

}  // namespace engine
