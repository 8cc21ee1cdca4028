#pragma once
// The minimap: a top-down view of the player and of marked objects (creatures), drawn as
// UI in a corner of the play screen. The map turns with the player, so up is where the
// player looks. A marker can be removed at once (a creature's death).

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"

namespace engine {
class Object;
}

namespace minimap {

class Marker : public engine::Component {
 public:
  glm::vec4 color{0.95f, 0.2f, 0.15f, 1.0f};
  float size = 9.0f;  // [Units: canvas]
  // Takes the marker off the map now (the component itself goes at the end of the frame).
  void remove();
  bool removed() const { return removed_; }

 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(engine::Scene& previous) override;

 private:
  bool removed_ = false;
};

// A wall, building or other solid the map draws: its footprint is the object's scale on x and
// z (a unit box scaled to its size) turned by the object's yaw, drawn as a grid of dots.
class Wall : public engine::Component {
 protected:
  void awake() override;
  void on_destroy() override;
  void on_scene_handover(engine::Scene& previous) override;
};

// On a UI object (its RectTransform is the map's square); markers, walls and the player's
// arrow (a dot with a nose toward where the player looks, which is always up) are drawn as
// child images that it keeps.
class Minimap : public engine::Component {
 public:
  engine::Handle<engine::Object> player;  // empty: the object tagged "Player"
  float range = 40.0f;                    // world distance from the centre to the map's edge [Units: wu]
  glm::vec4 player_color{0.3f, 0.85f, 1.0f, 1.0f};
  glm::vec4 wall_color{0.75f, 0.78f, 0.72f, 0.55f};
  float wall_spacing = 5.0f;  // between wall dots [Units: canvas]

  // The markers shown in the last frame, in the order drawn.
  std::size_t shown_count() const { return shown_; }
  // The wall dots shown in the last frame.
  std::size_t wall_dots_shown() const { return walls_shown_; }

 protected:
  void late_update() override;

 private:
  // One image the map draws, with its parts kept so that placing it costs no lookups.
  struct Dot {
    engine::Handle<engine::Object> object;
    engine::Handle<engine::RectTransform> rect;
    engine::Handle<engine::Image> image;
  };
  // Shows the pool's dot `index` at `at` (from the map's centre), making it when the pool has
  // none there yet (or it was taken away).
  void show_dot(std::vector<Dot>& pool, std::size_t index, glm::vec2 at, glm::vec2 size, const glm::vec4& color);
  std::vector<Dot> dots_;
  std::vector<Dot> wall_dots_;
  engine::Handle<engine::Object> tagged_player_;  // the player found by its tag
  engine::Handle<engine::Object> arrow_;
  engine::Handle<engine::Object> nose_;
  std::size_t shown_ = 0;
  std::size_t walls_shown_ = 0;
};

}  // namespace minimap
