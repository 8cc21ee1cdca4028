#pragma once
// Applies a level variant's sky, fog, ambient light and grade when it becomes the level
// played, and has the pixels of its surfaces made for the frames to come.

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace game {

class LevelAtmosphere : public engine::Component {
 public:
  // The variant's sky and picture: its theme's colours and its look's grade.
  struct Settings {
    glm::vec3 zenith{0.0f};   // the sky overhead
    glm::vec3 horizon{0.0f};  // the theme's sky colour
    float cloud_cover = 0.0f;
    glm::vec3 cloud{0.0f};
    glm::vec3 fog{0.0f};  // the fog fades from it into the horizon
    glm::vec3 ambient{0.0f};
    float fog_end = 0.0f;  // [Units: wu]
    float exposure = 1.0f;
    float saturation = 1.0f;
    glm::vec3 tint{1.0f};
  };

  explicit LevelAtmosphere(const Settings& settings) : settings_(settings) {}

 protected:
  void awake() override;

 private:
  Settings settings_;
};

}  // namespace game
