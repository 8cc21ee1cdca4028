#pragma once
// The two pages of the settings screen (game/SettingsView.hpp): the settings themselves and,
// behind their own button, the key bindings.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class KeyBindingsView;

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

}  // namespace game
