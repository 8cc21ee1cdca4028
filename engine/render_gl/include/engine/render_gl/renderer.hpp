#pragma once
// The OpenGL renderer. Needs a current GL context (the app's window, or SDL's offscreen
// driver for headless screenshots). Draws, for each active camera in depth order, the mesh
// renderers of its layers (every copy of a mesh in one instanced call), particles and
// world-space canvases, then the screen canvases on top. The UI's geometry comes from
// engine/ui's draw lists; this back end only uploads and draws them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.hpp"
#include "engine/render/quality.hpp"

namespace engine {

class Scene;

struct RenderStats {
  int draw_calls = 0;
  int instances = 0;
  int triangles = 0;
};

class Renderer {
 public:
  // Compiles the shaders, bakes the font and uploads its atlas. Fails with a message when
  // the context is missing or too old, or the font cannot be read.
  static Result<std::unique_ptr<Renderer>> create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // What it draws at (shadows, resolution of the 3D picture); starts at default_quality().
  void set_quality(GraphicsQuality quality) { quality_ = quality; }
  GraphicsQuality quality() const { return quality_; }
  // Low on a software rasteriser (found by the GL renderer's name), medium on a GPU.
  GraphicsQuality default_quality() const { return software_ ? GraphicsQuality::low : GraphicsQuality::medium; }
  bool software_rasteriser() const { return software_; }
  // The frame is already at the quality's resolution (a page's canvas sized by it): the 3D
  // picture then goes straight into it, without an offscreen copy stretched over the frame.
  void set_frame_scaled(bool on) { frame_scaled_ = on; }

  // Draws the scene into the current framebuffer of `width` x `height` pixels.
  void render(Scene& scene, int width, int height);
  const RenderStats& stats() const { return stats_; }
  // A line drawn over everything at the top left (the FPS counter); empty: none.
  void set_overlay_text(std::string text) { overlay_text_ = std::move(text); }
  // Waits until every draw asked for is done (a timing that should cover the drawing itself).
  void finish() const;
  // The framebuffer's pixels, RGBA rows from the top.
  std::vector<std::uint8_t> read_pixels(int width, int height) const;

 private:
  struct Parts;  // GL resources, the scene pass, the draw-list pass and the UI's draw data
  explicit Renderer(std::unique_ptr<Parts> parts);
  void draw_overlay(int width, int height);
  std::unique_ptr<Parts> parts_;
  RenderStats stats_;
  std::string overlay_text_;
  bool software_ = false;
  bool frame_scaled_ = false;
  GraphicsQuality quality_ = GraphicsQuality::medium;
};

// Writes RGBA pixels (rows from the top) to a PNG file.
Status write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes RGBA pixels as a JPEG when the path ends in ".jpg" or ".jpeg" (any case; much smaller
// for pictures of the 3D world), else as a PNG.
Status write_picture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
