#pragma once
// Keyboard use of a canvas's screens: the arrows and Tab move a focus
// between the shown buttons and sliders, Enter presses the focused button, Left and Right
// move a focused slider, Escape goes back. A frame round the focused control shows it; it
// appears with the first key and goes when the mouse or a finger is used.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class KeyboardFocus : public engine::Component {
 public:
  std::function<engine::Object*()> root;  // the controls under this object take the focus; none when it is null
  std::function<void()> back;             // Escape; optional
  // Optional: while it says true (a screen waits for the key to bind), the keys neither move
  // nor press the focus; Escape still goes to `back`, which then stops the wait.
  std::function<bool()> keys_taken;
  engine::Handle<engine::Object> ring;  // the frame round the focused control

  // The control that has the focus, or nullptr.
  engine::Object* focused() const { return focused_.get(); }

 protected:
  void update() override;
  void late_update() override;

 private:
  engine::Handle<engine::Object> focused_;
  bool keyboard_ = false;  // the player uses the keys: the ring shows
};

// Adds a focus ring as the last child of `canvas` (so it draws over everything) and a
// KeyboardFocus on it.
KeyboardFocus& add_keyboard_focus(engine::Scene& scene, engine::Object& canvas);

}  // namespace game
