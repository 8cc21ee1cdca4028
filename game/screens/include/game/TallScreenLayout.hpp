#pragma once
// Lays a canvas out for a phone held upright. On a screen taller than wide the canvas takes a
// tall reference (720 units across), so that every control keeps the size a phone held
// sideways gives it (9 mm and more for a 100-unit button), and each part given a tall place
// moves there; on a wide screen the parts go back where their builder put them. Put it on the
// canvas; builders add their parts' tall places as they make them.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class TallScreenLayout : public engine::Component {
 public:
  // A place as RectTransform::place takes it.
  struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 offset{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f};
  };
  glm::vec2 wide_reference{1280.0f, 720.0f};
  glm::vec2 tall_reference{720.0f, 1280.0f};

  // `part` (with a RectTransform, placed by point anchors) goes to `tall` on a tall screen,
  // and back to where it is now on a wide one. A part added again takes its new places.
  void add(engine::Object& part, Place tall);
  // The same with its place on a wide screen given.
  void add(engine::Object& part, Place wide, Place tall);
  // Only the size changes on a tall screen (a panel that holds its rows in one column).
  void add_size(engine::Object& part, glm::vec2 tall_size);
  bool tall() const { return shape_ == 1; }

 protected:
  void awake() override;
  void update() override;

 private:
  struct Entry {
    engine::Handle<engine::Object> part;
    Place wide, tall;
  };
  void follow_the_screen();
  std::vector<Entry> entries_;
  int shape_ = -1;  // -1 not laid out yet, 0 wide, 1 tall
};

}  // namespace game
