/*
 * Keeps two placements for each registered part, wide and tall, and switches the parts and the
 * canvas's reference resolution between them. The add calls only record entries;
 * follow_the_screen, run from awake and every update, does the moving, and returns early while the
 * shape matches shape_. Adding sets shape_ to -1, which equals neither shape, so the next pass
 * lays out everything again.
 */
#include "game/TallScreenLayout.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

namespace {

// Only anchor_min is kept, so a Place describes a part whose two anchors coincide, not a stretched
// one.
TallScreenLayout::Place place_of(const engine::RectTransform& rt) {
  return {rt.anchor_min, rt.anchored_position, rt.size, rt.pivot};
}

}  // namespace

void TallScreenLayout::add(engine::Object& part, Place tall_place) {
  // The placement at the time of this call becomes the wide one, so the part must still stand in
  // its wide layout.
  const auto* rt = part.get<engine::RectTransform>();
  if (rt != nullptr) add(part, place_of(*rt), tall_place);
}

void TallScreenLayout::add(engine::Object& part, Place wide_place, Place tall_place) {
  for (Entry& e : entries_) {
    if (e.part.get() == &part) {
      e.wide = wide_place;
      e.tall = tall_place;
      shape_ = -1;
      return;
    }
  }
  entries_.push_back({part.handle(), wide_place, tall_place});
  shape_ = -1;  // laid out again with it
}

void TallScreenLayout::add_size(engine::Object& part, glm::vec2 tall_size) {
  const auto* rt = part.get<engine::RectTransform>();
  if (rt == nullptr) return;
  Place tall_place = place_of(*rt);
  tall_place.size = tall_size;
  add(part, place_of(*rt), tall_place);
}

void TallScreenLayout::awake() { follow_the_screen(); }

void TallScreenLayout::update() { follow_the_screen(); }

void TallScreenLayout::follow_the_screen() {
  // A square screen counts as wide: 1000 by 1000 gives 0.
  const int shape = engine().screen_height() > engine().screen_width() ? 1 : 0;
  if (shape == shape_) return;
  shape_ = shape;
  if (auto* canvas = object().get<engine::Canvas>())
    canvas->reference_resolution = shape == 1 ? tall_reference : wide_reference;
  for (const Entry& e : entries_) {
    engine::Object* o = e.part.get();
    auto* rt = o != nullptr ? o->get<engine::RectTransform>() : nullptr;
    if (rt == nullptr) continue;
    const Place& p = shape == 1 ? e.tall : e.wide;
    // The flag is carried over the move as it was, not worked out again from the new anchor.
    const bool clear = rt->clear_of_overlays;
    rt->place(p.anchor, p.offset, p.size, p.pivot);
    rt->clear_of_overlays = clear;
  }
}

}  // namespace game
