/*
 * Switches between the settings page and the key bindings page by activating one and hiding the
 * other, and passes back presses and key capture on to the bindings view.
 */
#include "game/SettingsPages.hpp"

#include "engine/core/object.hpp"
#include "game/KeyBindingsView.hpp"

namespace game {

using engine::Object;

void SettingsPages::show_bindings() {
  if (Object* p = settings_page.get()) p->set_active(false);
  if (Object* p = bindings_page.get()) p->set_active(true);
  if (KeyBindingsView* v = bindings.get()) v->opened();
}

void SettingsPages::show_settings() {
  // Drops a half-made key choice, so that it doesn't outlast the page.
  if (KeyBindingsView* v = bindings.get()) v->cancel_choice();
  if (Object* p = bindings_page.get()) p->set_active(false);
  if (Object* p = settings_page.get()) p->set_active(true);
}

bool SettingsPages::bindings_shown() const {
  const Object* p = bindings_page.get();
  return p != nullptr && p->active_self();
}

bool SettingsPages::back() {
  if (!bindings_shown()) return false;
  KeyBindingsView* v = bindings.get();
  // The view may use up the step itself; otherwise the page closes. Both count as handled.
  if (v == nullptr || !v->back()) show_settings();
  return true;
}

bool SettingsPages::taking_keys() const {
  const KeyBindingsView* v = bindings.get();
  return v != nullptr && v->taking_keys();
}

}  // namespace game
