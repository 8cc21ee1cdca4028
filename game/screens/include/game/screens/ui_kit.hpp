#pragma once
// Small builders for the game's UI: panels, labels, buttons and bars with the game's look.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/widgets.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game::ui {

inline const glm::vec4 kPanel{0.05f, 0.07f, 0.10f, 0.72f};
inline const glm::vec4 kAccent{0.96f, 0.72f, 0.18f, 1.0f};
inline const glm::vec4 kButton{0.16f, 0.20f, 0.27f, 0.82f};
inline const glm::vec4 kTextColor{0.95f, 0.96f, 0.98f, 1.0f};

// An object with a RectTransform at a point anchor of its parent.
engine::Object& rect(engine::Scene& scene, engine::Object& parent, const std::string& name, glm::vec2 anchor,
                     glm::vec2 offset, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));
// A screen: fills its canvas, starts hidden unless `shown`.
engine::Object& screen(engine::Scene& scene, engine::Object& canvas, const std::string& name, bool shown);
engine::Image& image(engine::Object& o, glm::vec4 color, bool takes_touches = false);
engine::Text& label(engine::Scene& scene, engine::Object& parent, const std::string& text, float size,
                    glm::vec4 color = kTextColor, engine::Text::Align align = engine::Text::Align::center);
// A rounded-looking button with a centred label.
engine::Button& button(engine::Scene& scene, engine::Object& parent, const std::string& name, const std::string& text,
                       glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 color = kButton);
// A round button of `diameter` centred at `offset` from `anchor`: a see-through disc with a
// centred label, for the controls over the play view. It takes touches over
// its whole square.
engine::Button& round_button(engine::Scene& scene, engine::Object& parent, const std::string& name, const std::string& text,
                             glm::vec2 anchor, glm::vec2 offset, float diameter, glm::vec4 color);
// A bar: a dark back and a horizontally filled front image, which is returned.
engine::Image& bar(engine::Scene& scene, engine::Object& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 fill_color);

// Lets every part placed along the top and bottom edges of `root` step out of a banner's way,
// on the canvas and in each of its screens (a stretched part: its own parts along the edges).
// Call once the canvas is complete.
void keep_clear_of_banners(engine::Object& root);

}  // namespace game::ui
