#include "engine/render_gl/renderer.hpp"

// A frame: the UI's draw data is built on the CPU; then for each camera the scene pass draws
// the meshes and particles it sees and the draw-list pass the world-space canvases; the
// screen canvases and the overlay go on top.

#include <algorithm>
#include <string>

#include "engine/core/background.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas_draw.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/widgets.hpp"
#include "draw_list_pass.hpp"
#include "gl.hpp"
#include "gl_resources.hpp"
#include "scene_pass.hpp"

#ifndef WAVESHOOTER_FONT
#define WAVESHOOTER_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// A browser names its own WebGL, not the rasteriser under it; the driver's name is behind an
// extension (Chromium's software one is SwiftShader). 0 when the browser does not tell.
// The JavaScript below keeps its own layout: clang-format would break its === and its regular expressions.
// clang-format off
EM_JS(int, waveshooter_webgl_on_software, (), {
  const gl = GL.currentContext && GL.currentContext.GLctx;
  const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
  return /SwiftShader|llvmpipe|softpipe/.test(name) ? 1 : 0;
});
// clang-format on
#endif

namespace engine {

struct Renderer::Parts {
  Parts(Font f, Resources r) : font(std::move(f)), resources(std::move(r)), scene(resources), draw_lists(resources) {}
  // A copied pass would still refer to the resources of the Parts it came from.
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  Font font;
  Resources resources;
  ScenePass scene;          // holds a reference to resources
  DrawListPass draw_lists;  // likewise
  UiDrawData ui;
  DrawList overlay;
};

Renderer::Renderer(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Renderer::~Renderer() = default;

Result<std::unique_ptr<Renderer>> Renderer::create() {
  if (!gl::context_supported()) return Error{gl::kContextNeeded};
  // The font is baked on another thread while the shaders compile here.
  Background<Result<Font>> baking([] { return Font::load(WAVESHOOTER_FONT); });
  auto resources = Resources::create();
  auto font = baking.take();
  if (!resources) return resources.error();
  if (!font) return font.error();
  if (auto uploaded = resources.value().set_font(font.value()); !uploaded) return uploaded.error();
  std::unique_ptr<Renderer> r(new Renderer(std::make_unique<Parts>(std::move(font.value()), std::move(resources.value()))));
#if defined(__EMSCRIPTEN__)
  r->software_ = waveshooter_webgl_on_software() != 0;
#else
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer_name = name != nullptr ? name : "";
  r->software_ = renderer_name.find("llvmpipe") != std::string::npos || renderer_name.find("softpipe") != std::string::npos;
#endif
  r->quality_ = r->default_quality();
  return r;
}

void Renderer::render(Scene& scene, int width, int height) {
  stats_ = {};
  Parts& p = *parts_;
  RenderWorld& world = RenderWorld::in(scene);
  const QualitySettings q = settings_of(quality_);
  p.resources.textures.set_folder(scene.engine().data_folder());
  p.ui.build(scene, p.font);
  p.scene.set_shadow_size(q.shadow_map_size);
  p.scene.begin_frame(world, scene.engine().clock().time_seconds());

  // Below full resolution the 3D picture is drawn offscreen and stretched over the frame.
  GLint frame_buffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame_buffer);
  const float scale = frame_scaled_ ? 1.0f : q.resolution_scale;
  const int scene_width = scaled_pixels(width, scale);
  const int scene_height = scaled_pixels(height, scale);
  const bool reduced = (scene_width < width || scene_height < height) &&
                       p.resources.scene_target.ensure(scene_width, scene_height);
  if (reduced) glBindFramebuffer(GL_FRAMEBUFFER, p.resources.scene_target.framebuffer.id());
  glViewport(0, 0, reduced ? scene_width : width, reduced ? scene_height : height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the Z mirror of the view turns outward-wound triangles clockwise
  const glm::vec3 clear = world.sky_gradient ? world.horizon_color : world.sky_color;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  for (const Camera* cam : p.scene.cameras()) {
    const glm::mat4 view_proj = p.scene.draw(*cam, aspect, reduced ? scene_height : height, stats_);
    // World-space canvases (health bars), seen by the cameras of the world layer.
    if ((cam->layer_mask & kLayerWorld) == 0) continue;
    for (const CanvasDrawList& c : p.ui.world()) {
      p.draw_lists.draw_world(c.list, view_proj * c.object_to_world * c.canvas_to_object, stats_);
    }
  }
  if (reduced) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame_buffer));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(p.resources.stretch_program.program.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.resources.scene_target.color.id());
    glBindVertexArray(p.resources.empty_vertex_array.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
  }

  glDisable(GL_DEPTH_TEST);
  for (const CanvasDrawList& c : p.ui.screen()) p.draw_lists.draw_screen(c.list, c.scale, width, height, stats_);
  if (!overlay_text_.empty()) draw_overlay(width, height);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  if (scene.engine().clock().frame_count() % 300 == 0) p.scene.collect_garbage();
}

void Renderer::draw_overlay(int width, int height) {
  Parts& p = *parts_;
  constexpr float kSize = 18.0f;
  p.overlay.clear();
  // The box reaches 4 units past the text on both sides: a text 100 wide runs from 8 to 108 and
  // its box from 4 to 112.
  p.overlay.add_rect(Rect{{4, 4}, {12 + p.font.measure(overlay_text_, kSize), 30}}, {0, 0, 0, 0.55f});
  Text line;
  line.text = overlay_text_;
  line.font_size = kSize;
  line.align = Text::Align::left;
  line.color = {1.0f, 1.0f, 0.4f, 1.0f};
  draw_text(p.overlay, p.font, line, Rect{{8, 4}, {400, 30}});
  p.draw_lists.draw_screen(p.overlay, 1.0f, width, height, stats_);
}

void Renderer::finish() const { glFinish(); }

std::vector<std::uint8_t> Renderer::read_pixels(int width, int height) const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom.
  std::vector<std::uint8_t> flipped(rgba.size());
  const auto row = static_cast<std::size_t>(width * 4);
  for (int y = 0; y < height; ++y) {
    // With a height of 3, output row 0 takes source row 2. The result starts at the top, the order
    // in which write_png() stores rows.
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
  }
  return flipped;
}

}  // namespace engine
