#pragma once
// Keeps a camera's view at least as wide as it is on the screen shape it is set for: on a
// narrower screen (a tablet, a phone held upright) its field of view opens up and down, so
// that what it frames (the shop's turning weapon) keeps its share of the width and never
// leaves the sides. On wider screens the camera keeps `field_of_view`.

#include "engine/core/component.hpp"

namespace game {

class WideEnoughView : public engine::Component {
 public:
  float field_of_view = 40.0f;        // the vertical view on the screen it is set for [Units: degrees]
  float posed_aspect = 16.0f / 9.0f;  // that screen's width / height

  // The vertical view that shows as much width on a screen of `aspect` as `field_of_view`
  // shows on one of `posed_aspect`. [Units: degrees]
  static float view_for(float field_of_view, float aspect, float posed_aspect);

 protected:
  void late_update() override;
};

}  // namespace game
