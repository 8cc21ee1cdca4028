#pragma once
// The ad object: the ad controller with the second network's video components, and the scene's
// bindings of the controller's event lists. The menu scene holds it; it survives scene loads.

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Builds the ad object as a root of `scene`.
engine::Object& build_ad_object(engine::Scene& scene);

// Builds the ad object when the run has ads and `scene` has no controller yet (a run that
// starts in a level). Returns whether it built one.
bool ensure_ad_object(engine::Scene& scene);

}  // namespace game
