#pragma once
// Textures: RGBA8 pixels that a material or a widget shows. They sit below both the scenes'
// materials (engine/render) and the widgets (engine/ui), so that each may hold one without
// the other; the GL back end uploads them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PixelBatch;

// RGBA8 pixels, rows from the top. Bump `version` after changing the pixels.
struct Texture {
  using Pixels = std::vector<std::uint8_t>;
  // Makes a procedural texture's width x height RGBA pixels; it may keep them in `folder`, where
  // the engine keeps what it derives (empty: nowhere). Touches nothing but what it captured.
  using PixelMaker = std::function<Pixels(const std::string& folder)>;

  int width = 0;
  int height = 0;
  Pixels rgba;
  // True: it repeats across a surface (ground, walls). False: its edges clamp, as a picture's or
  // a HUD glow's must, so that filtering never blends one edge into the opposite one.
  bool tiles = true;
  std::uint64_t version = 0;
  // A procedural texture may leave its pixels to be made when first drawn (only the level
  // being played pays for its surfaces): this makes them, once.
  PixelMaker make_pixels;

  // Starts making the pixels on another thread, if they are still to be made, so that they
  // are ready by the time they are drawn. Main thread.
  void prepare_pixels(const std::string& folder);
  // The pixels, made now if they are still to be made, or taken from the other thread once it
  // is done with them. Main thread.
  void ensure_pixels(const std::string& folder = {});
  // True while the pixels are still to be made or taken.
  bool pixels_pending() const { return make_pixels != nullptr || batch_ != nullptr; }

 private:
  friend void prepare_pixels(const std::vector<std::shared_ptr<Texture>>& textures, const std::string& folder);
  static void start_batch(const std::vector<Texture*>& textures, const std::string& folder);
  std::shared_ptr<PixelBatch> batch_;  // makes this texture's pixels, with others'
  std::size_t batch_index_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

// Starts making the pixels of each of `textures` still to be made, one after another on one
// other thread (a phone has few cores to share with the main thread); each is taken when it
// is first drawn. Main thread.
void prepare_pixels(const std::vector<TexturePtr>& textures, const std::string& folder);

}  // namespace engine
