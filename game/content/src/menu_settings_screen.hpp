#pragma once
// The settings screen (internal to content): look, aim, invert, field of view, volume, frame
// cap and fullscreen, each stored in the preferences store the moment it changes. The level
// scene shows the same screen over its pause overlay.

#include <functional>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Fills `screen` with the settings controls; `back` runs when the player leaves it.
void build_settings_screen(engine::Scene& scene, engine::Object& screen, std::function<void()> back);

}  // namespace game
