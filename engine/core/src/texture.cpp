/*
 * Makes texture pixels on another thread and lets each texture collect its own later. start_batch
 * gathers the makers still pending, gives them to one shared PixelBatch and notes each texture's
 * index in it. ensure_pixels then takes that result, or runs the maker on the spot when no batch
 * was started.
 */
#include "engine/core/texture.hpp"

#include <optional>
#include <utility>

#include "engine/core/background.hpp"

namespace engine {

// The pixels of some textures, made in their order on one other thread; each texture takes
// its own (main thread), the first taker waiting for the whole batch.
class PixelBatch {
 public:
  PixelBatch(std::vector<Texture::PixelMaker> makers, const std::string& folder)
      : work_([makers = std::move(makers), folder] {
          std::vector<Texture::Pixels> made;
          made.reserve(makers.size());
          for (const Texture::PixelMaker& make : makers) made.push_back(make(folder));
          return made;
        }) {}

  Texture::Pixels take(std::size_t index) {
    // The whole vector is kept, as the other textures of the batch still have to take theirs.
    if (!made_) made_ = work_.take();
    // Moves the entry out, so an index yields its pixels once; ensure_pixels drops batch_ right
    // afterwards.
    return std::move((*made_)[index]);
  }

 private:
  Background<std::vector<Texture::Pixels>> work_;
  std::optional<std::vector<Texture::Pixels>> made_;
};

void prepare_pixels(const std::vector<TexturePtr>& textures, const std::string& folder) {
  std::vector<Texture*> plain;
  for (const TexturePtr& t : textures) {
    if (t) plain.push_back(t.get());
  }
  Texture::start_batch(plain, folder);
}

void Texture::start_batch(const std::vector<Texture*>& textures, const std::string& folder) {
  std::vector<PixelMaker> makers;
  std::vector<Texture*> waiting;
  for (Texture* t : textures) {
    if (!t->make_pixels) continue;  // made, being made, or listed twice
    makers.push_back(std::move(t->make_pixels));
    // A moved-from maker need not test as empty, and the check above relies on that for a texture
    // listed twice.
    t->make_pixels = nullptr;
    waiting.push_back(t);
  }
  if (makers.empty()) return;
  auto batch = std::make_shared<PixelBatch>(std::move(makers), folder);
  // makers and waiting grew together, so position i is the same texture in both.
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    waiting[i]->batch_ = batch;
    waiting[i]->batch_index_ = i;
  }
}

void Texture::prepare_pixels(const std::string& folder) { start_batch({this}, folder); }

void Texture::ensure_pixels(const std::string& folder) {
  if (batch_) {
    rgba = batch_->take(batch_index_);
    batch_.reset();
  } else if (make_pixels) {
    auto make = std::move(make_pixels);
    make_pixels = nullptr;
    rgba = make(folder);
  }
}

}  // namespace engine
