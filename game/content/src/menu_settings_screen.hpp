#pragma once
// The settings screen (internal to content): look, aim, invert, field of view, volume, frame
// cap, graphics quality and fullscreen, each stored in the preferences store the moment it
// changes, and the key bindings page behind its own button (desktop only). The level scene
// shows the same screen over its pause overlay.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class KeyBindingsView;

// The two pages of the settings screen: the settings themselves and the key bindings.
class SettingsPages : public engine::Component {
 public:
  engine::Handle<engine::Object> settings_page;
  engine::Handle<engine::Object> bindings_page;
  engine::Handle<KeyBindingsView> bindings;

  void show_bindings();
  void show_settings();
  bool bindings_shown() const;
  // Escape or the pad's B: stops a wait for a key, or leaves the bindings page (true); false
  // on the settings page, which the caller then leaves.
  bool back();
  // Whether the key bindings page takes this frame's keys (see KeyBindingsView::taking_keys).
  bool taking_keys() const;
};

// Fills `screen` with the settings controls; `back` runs when the player leaves it. Returns
// the pages, on `screen`.
SettingsPages& build_settings_screen(engine::Scene& scene, engine::Object& screen, std::function<void()> back);

}  // namespace game
