#pragma once
// The UI's input: every frame (frame_begin) the mouse and each finger are hit-tested against
// the scene's screen canvases, topmost first, and the buttons and sliders they land on get
// their events. Several fingers can hold several buttons at once. A hidden (inactive) screen
// takes no touches; a non-interactable button takes the touch and does nothing with it.

#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/handle.hpp"
#include "engine/core/scene_system.hpp"

namespace engine {

class Canvas;
class Input;
class Object;
class Scene;

class UiSystem final : public SceneSystem {
 public:
  static constexpr int kMousePointer = -1;

  static UiSystem& in(Scene& scene);
  explicit UiSystem(Scene& scene) : scene_(&scene) {}

  void frame_begin(Scene& scene) override;

  // The topmost object that takes touches at this screen point, or nullptr.
  Object* hit_test(glm::vec2 screen_px) const;
  // True while the pointer (kMousePointer or a touch id) holds a widget down.
  bool pointer_captured(int pointer) const { return captured_.count(pointer) != 0; }

  // Pointer events, also for tests and scripted play.
  void pointer_down(int pointer, glm::vec2 screen_px);
  void pointer_move(int pointer, glm::vec2 screen_px);
  void pointer_up(int pointer, glm::vec2 screen_px);

 private:
  struct Capture {
    Handle<Object> target;  // the button or slider object
  };
  void drag_slider(Object& slider_object, glm::vec2 screen_px);

  Scene* scene_;
  std::map<int, Capture> captured_;
};

}  // namespace engine
