#pragma once
// The widgets: image (with a fill amount), text, button, slider, and a rect mask that clips
// what lies under it. Each sits on an object with a RectTransform; hiding a screen is
// deactivating its object.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/texture.hpp"

namespace engine {

// Callables set by the scene builder, called in order.
using EventList = std::vector<std::function<void()>>;
void invoke_all(const EventList& events);

class Image : public Component {
 public:
  enum class Fill { none, horizontal, vertical, radial };
  glm::vec4 color{1.0f};
  TexturePtr texture;  // optional
  Fill fill = Fill::none;
  bool raycast_target = true;  // takes touches (and blocks those behind it)

  // The shown fraction, 0..1 in 32-bit float: every write is clamped; NaN reads as 0.
  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float amount);

 private:
  float fill_amount_ = 1.0f;
};

class Text : public Component {
 public:
  enum class Align { left, center, right };
  std::string text;
  float font_size = 32.0f;  // [Units: canvas]
  glm::vec4 color{1.0f};
  Align align = Align::center;
};

class Button : public Component {
 public:
  bool interactable = true;
  // One press of the button, however many pointers (fingers, the mouse) join it, gives one
  // of each event.
  EventList on_down;   // the first pointer went down on it
  EventList on_up;     // the last of its pointers went up again, wherever it was
  EventList on_click;  // ... and at least one of them went up over the button
  glm::vec4 pressed_tint{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabled_tint{0.5f, 0.5f, 0.5f, 0.6f};

  bool pressed() const { return press_count_ > 0; }
  // The tint the renderer multiplies the button's image by.
  glm::vec4 tint() const;

 private:
  friend class UiSystem;
  int press_count_ = 0;     // pointers holding it down
  bool click_due_ = false;  // a pointer of this press came up over the button
};

class Slider : public Component {
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool interactable = true;
  std::vector<std::function<void(float)>> on_value_changed;
  glm::vec4 track_color{0.2f, 0.2f, 0.25f, 0.9f};
  glm::vec4 fill_color{0.95f, 0.75f, 0.2f, 1.0f};

  float value() const { return value_; }
  // Clamps to the range and calls on_value_changed when the value changes.
  void set_value(float v);
  // 0 at min_value, 1 at max_value.
  float normalized() const;

 private:
  float value_ = 0.0f;
};

// Clips the children of its object to its rect: nothing of them shows outside it, and a touch
// outside it does not reach them (a scrolling list). The object's own widgets are not clipped.
class RectMask : public Component {};

}  // namespace engine
