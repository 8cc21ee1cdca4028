#pragma once
// The settings screen: look, aim, invert, field of view, volume, frame cap, graphics quality
// and fullscreen, each stored in the preferences store the moment it changes, and the key
// bindings page behind its own button (desktop only). The menu shows it, and a level over its
// pause overlay. SettingsView, which keeps the controls in step with the store, is the
// screen's own.

#include <functional>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class SettingsPages;

// Fills `screen` with the settings controls; `back` runs when the player leaves it. Returns
// the pages, on `screen`.
SettingsPages& build_settings_screen(engine::Scene& scene, engine::Object& screen, std::function<void()> back);

}  // namespace game
