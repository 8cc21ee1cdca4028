#pragma once
// The native ad panel as a store game lays it out: a framed strip marked "Ad", the advertiser's
// icon, headline and name on the left, the ad's image on the right, a call-to-action button,
// and the ad-choices logo in the corner. The menu places it on the screen it chooses.

#include <glm/vec2.hpp>

class NativeAdCaller;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

inline constexpr glm::vec2 kNativePanelSize{560.0f, 150.0f};  // [Units: canvas]

// Builds the panel under `parent` (a canvas or a screen of it), its pivot at `anchor` of the
// parent moved by `offset`, and returns its NativeAdCaller with every widget wired.
NativeAdCaller& build_native_ad_panel(engine::Scene& scene, engine::Object& parent, glm::vec2 anchor, glm::vec2 offset);

}  // namespace game
