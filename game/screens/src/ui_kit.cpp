/*
 * Builds screens, labels, buttons and bars as scene objects with a RectTransform, and hands back
 * the object or component that the caller goes on to set. The compound widgets are put together
 * from rect, image and label, with their parts as children of the widget's own object.
 * keep_clear_of_banners is a separate last step: it walks children that already exist, so parts
 * created after it runs stay unflagged.
 */
#include "game/screens/ui_kit.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game::ui {

engine::Object& rect(engine::Scene& scene, engine::Object& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 offset, glm::vec2 size, glm::vec2 pivot) {
  engine::Object& o = scene.create_object(name, &parent);
  o.add<engine::RectTransform>().place(anchor, offset, size, pivot);
  return o;
}

engine::Object& screen(engine::Scene& scene, engine::Object& canvas, const std::string& name, bool shown) {
  engine::Object& o = scene.create_object(name, &canvas);
  o.add<engine::RectTransform>().stretch();
  o.set_active(shown);
  return o;
}

engine::Image& image(engine::Object& o, glm::vec4 color, bool takes_touches) {
  auto& i = o.add<engine::Image>();
  i.color = color;
  i.raycast_target = takes_touches;
  return i;
}

engine::Text& label(engine::Scene& scene, engine::Object& parent, const std::string& text, float size, glm::vec4 color,
                    engine::Text::Align align) {
  engine::Object& o = scene.create_object("Label", &parent);
  o.add<engine::RectTransform>().stretch();
  auto& t = o.add<engine::Text>();
  t.text = text;
  t.font_size = size;
  t.color = color;
  t.align = align;
  return t;
}

engine::Button& button(engine::Scene& scene, engine::Object& parent, const std::string& name, const std::string& text,
                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color) {
  engine::Object& o = rect(scene, parent, name, anchor, offset, size);
  // The background sits on the same object as the Button and is the image that takes its touches.
  image(o, color, true);
  // A thin light rim along the top edge gives the flat button some depth.
  engine::Object& rim = rect(scene, o, "Rim", {0.5f, 0.0f}, {0, 0}, {size.x - 8, 3}, {0.5f, 0.0f});
  image(rim, {1, 1, 1, 0.18f});
  // The label fits the button's height and, for long words, its width.
  const float fit_width = (size.x - 12.0f) / (0.64f * static_cast<float>(std::max<std::size_t>(text.size(), 1)));
  // The smallest of three limits wins. A 200 by 60 button with 10 characters gets 60 * 0.42 = 25.2
  // from its height, 30 from the cap and 188 / 6.4 = 29.4 from its width, so the size is 25.2.
  label(scene, o, text, std::min({size.y * 0.42f, 30.0f, fit_width}));
  return o.add<engine::Button>();
}

engine::Button& round_button(engine::Scene& scene, engine::Object& parent, const std::string& name, const std::string& text,
                             glm::vec2 anchor, glm::vec2 offset, float diameter, glm::vec4 color) {
  engine::Object& o = rect(scene, parent, name, anchor, offset, {diameter, diameter});
  // The disc is the button's own image, so that a press darkens it; a lighter cap in its
  // middle gives it some depth.
  image(o, color, true).fill = engine::Image::Fill::radial;
  engine::Object& cap = rect(scene, o, "Cap", {0.5f, 0.5f}, {0, 0}, {diameter * 0.84f, diameter * 0.84f});
  image(cap, {1, 1, 1, 0.08f}).fill = engine::Image::Fill::radial;
  // Empty text counts as one character, which keeps the divisor above zero. A diameter of 100 with
  // six characters gives 84 / 3.84, about 21.9, so here the width decides.
  const float fit_width = (diameter - 16.0f) / (0.64f * static_cast<float>(std::max<std::size_t>(text.size(), 1)));
  label(scene, o, text, std::min({diameter * 0.3f, 30.0f, fit_width}));
  return o.add<engine::Button>();
}

engine::Image& bar(engine::Scene& scene, engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 fill_color) {
  // With the pivot at 0, 0, the offset places the bar's top left corner.
  engine::Object& back = rect(scene, parent, name, anchor, offset, size, {0, 0});
  image(back, {0.02f, 0.02f, 0.03f, 0.8f});
  engine::Object& front = scene.create_object(name + "Fill", &back);
  front.add<engine::RectTransform>().stretch(3.0f);
  auto& fill = image(front, fill_color);
  fill.fill = engine::Image::Fill::horizontal;
  // The caller receives the front image, whose horizontal fill shows the level, not the backing.
  return fill;
}

void keep_clear_of_banners(engine::Object& root) {
  for (std::size_t i = 0; i < root.child_count(); ++i) {
    engine::Object& part = root.child(i);
    auto* rt = part.get<engine::RectTransform>();
    // A child without a RectTransform is passed over together with everything below it.
    if (rt == nullptr) continue;
    // Anchors that differ on either axis mark a container: it is searched for parts but not
    // flagged itself.
    const bool stretched = rt->anchor_min != rt->anchor_max;
    const float y = rt->anchor_min.y;
    if (stretched) {
      keep_clear_of_banners(part);
    } else if (y == 0.0f || y == 1.0f) {
      // Flagged as a whole, without visiting its children. An anchor y of 0 is the top edge and 1
      // the bottom; a part at 0.5 is left alone.
      rt->clear_of_overlays = true;
    }
  }
}

}  // namespace game::ui
