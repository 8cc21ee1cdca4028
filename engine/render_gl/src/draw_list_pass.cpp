/*
 * Turns a UI draw list into GL calls. Both public methods hand the shared template a matrix and a
 * clip function; it uploads the geometry once, then issues one glDrawElements per visible command
 * in list order, which blending depends on. Blending, culling and scissoring are set to fixed
 * values at the end, not restored to what the caller had.
 */
#include "draw_list_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render_gl/renderer.hpp"

namespace engine {

template <typename Scissor>
void DrawListPass::draw(const DrawList& list, const glm::mat4& transform, Scissor scissor, RenderStats& stats) {
  if (list.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(resources_->flat_program.program.id());
  glUniformMatrix4fv(resources_->flat_program.transform, 1, GL_FALSE, glm::value_ptr(transform));
  // Chosen before the loop because texture() may itself upload, and so bind, on the active unit.
  glActiveTexture(GL_TEXTURE0);
  resources_->flat.upload(list);
  for (const DrawCommand& c : list.commands()) {
    if (c.index_count == 0 || !scissor(c.clip)) continue;
    glBindTexture(GL_TEXTURE_2D, resources_->texture(c.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.first_index) * sizeof(std::uint32_t)));
    ++stats.draw_calls;
  }
  // The last command may have left a scissor box on, which would also cut later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void DrawListPass::draw_screen(const DrawList& list, float scale, int width, int height, RenderStats& stats) {
  // Canvas units have y down from the top left; so has this projection.
  const glm::mat4 to_ndc = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f));
  auto scissor = [&](const Rect& clip) {
    // The clip in whole pixels, within the frame; GL counts scissor rows from the bottom.
    auto px = [](float v, int limit) {  // clamped as floats first: "no clip" is far outside any int
      return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    const int x0 = px(std::floor(clip.min.x * scale), width);
    const int x1 = px(std::ceil(clip.max.x * scale), width);
    const int y0 = px(std::floor(clip.min.y * scale), height);
    const int y1 = px(std::ceil(clip.max.y * scale), height);
    if (x1 <= x0 || y1 <= y0) return false;  // nothing of it shows
    if (x0 == 0 && y0 == 0 && x1 == width && y1 == height) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      // At scale 2 in a frame 600 high, a clip from y 10 to 40 gives y0 = 20 and y1 = 80: the box
      // starts at row 520 and is 60 high.
      glScissor(x0, height - y1, x1 - x0, y1 - y0);
    }
    return true;
  };
  draw(list, to_ndc, scissor, stats);
}

void DrawListPass::draw_world(const DrawList& list, const glm::mat4& canvas_to_clip, RenderStats& stats) {
  // Overlapping blended commands must not reject each other by depth, so the list writes none.
  glDepthMask(GL_FALSE);
  draw(
      list, canvas_to_clip, [](const Rect&) { return true; }, stats);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
