/*
 * Keeps the widgets' values in range, picks a button's tint from its state, and runs event lists
 * in order, skipping empty entries.
 */
#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void invoke_all(const EventList& events) {
  for (const auto& e : events) {
    if (e) e();
  }
}

void Image::set_fill_amount(float amount) {
  // Clamped in 32-bit float, as every bar of the game reads it back.
  fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

glm::vec4 Button::tint() const {
  if (!interactable) return disabled_tint;
  return pressed() ? pressed_tint : glm::vec4(1.0f);
}

void Slider::set_value(float v) {
  if (std::isnan(v)) return;
  // Sorted because std::clamp needs its bounds in order, and a slider may run from high to low.
  const float lo = std::min(min_value, max_value);
  const float hi = std::max(min_value, max_value);
  const float clamped = std::clamp(v, lo, hi);
  if (clamped == value_) return;
  // Stored before the calls, so a handler that reads the slider sees the new value.
  value_ = clamped;
  for (const auto& f : on_value_changed) {
    if (f) f(value_);
  }
}

float Slider::normalized() const {
  const float span = max_value - min_value;
  return span != 0.0f ? (value_ - min_value) / span : 0.0f;
}

}  // namespace engine
