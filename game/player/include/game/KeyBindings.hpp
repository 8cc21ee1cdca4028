#pragma once
// The desktop's key bindings: which key (by its position on the keyboard, as the scancode
// gives it) or mouse button works each action of the play. Kept in the preferences store
// under a key of each action's own ("BindForward", ... "BindPause"); a key never written, or
// a stored value that makes no sense, reads as the action's default.
//
// The game itself reads every action by its default input (W moves forward, the left
// button fires, Escape pauses, ...): the desktop shell turns what the player pressed into
// that input through translate(), so that the weapons, the menus and recordings see the same
// keys whatever the bindings are.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input.hpp"

namespace engine {
class PrefsStore;
}

namespace game {

enum class Action : std::uint8_t {
  forward,
  back,
  left,
  right,
  fire,
  aim,
  reload,
  jump,
  run,
  grenade,
  knife,
  holster,
  pause,
  Count
};

// A key or a mouse button; neither: unbound.
struct Binding {
  engine::Key key = engine::Key::Count;
  engine::PointerButton mouse = engine::PointerButton::Count;

  static Binding of(engine::Key k) { return Binding{k, engine::PointerButton::Count}; }
  static Binding of(engine::PointerButton b) { return Binding{engine::Key::Count, b}; }
  bool bound() const { return key != engine::Key::Count || mouse != engine::PointerButton::Count; }
  friend bool operator==(const Binding&, const Binding&) = default;
};

struct ActionInfo {
  Action action;
  const char* store_key;  // the preferences store key
  const char* label;      // as the settings screen names it
  Binding game_input;     // what the game reads for it: also its default binding
};

// Every action in the order the settings screen lists them.
const std::array<ActionInfo, static_cast<std::size_t>(Action::Count)>& actions();
const ActionInfo& info(Action action);

// The name the settings screen shows for a binding: "W", "Space", "Left Shift", "Mouse Left",
// "-" when unbound.
std::string binding_name(Binding binding);

class KeyBindings {
 public:
  // The default bindings.
  KeyBindings();
  // The bindings as stored; defaults for what is missing, bad, or taken by an action before.
  static KeyBindings load(const engine::PrefsStore& prefs);

  Binding get(Action action) const { return bound_[index(action)]; }
  // Binds `action` to `binding`. The action that had that binding takes this action's old one
  // (so no two actions share an input). Refuses (false) the shell's own keys: Escape (the
  // way out of every screen), Tab (the mouse capture), F3, F11 and F12.
  bool set(Action action, Binding binding);
  void reset() { *this = KeyBindings(); }
  // The stored values: 0 for a default (so a reset leaves the store as it never was).
  bool save(engine::PrefsStore& prefs) const;

  // Whether a key may be bound at all (see set).
  static bool bindable(Binding binding);

  // What the game reads when the player presses `pressed` (a key or a mouse button): the
  // default input of the action bound to it; nothing for the default input of an action bound
  // elsewhere; else itself. Escape always stays Escape (it also leaves the menus).
  std::optional<Binding> translate(Binding pressed) const;

 private:
  static std::size_t index(Action a) { return static_cast<std::size_t>(a); }
  std::array<Binding, static_cast<std::size_t>(Action::Count)> bound_{};
};

// What the player pressed in this frame by its place (a key or a mouse button), before the
// bindings: what the settings screen binds when it waits for a key. nullopt: nothing.
std::optional<Binding> pressed_by_position(const engine::Input& input);

// What the settings screen calls: each reads the store, changes it and writes it back at
// once (one commit). False when the binding was refused or could not be saved.
bool rebind(engine::PrefsStore& prefs, Action action, Binding binding);
bool reset_bindings(engine::PrefsStore& prefs);

// The value a binding is stored as, and back (nullopt: not a binding). 0 is never one.
std::int32_t stored_value(Binding binding);
std::optional<Binding> from_stored_value(std::int32_t value);

}  // namespace game
