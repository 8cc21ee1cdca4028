/*
 * Keeps the binding of each action and turns a physical press into the default input of the action
 * it is bound to. The table in actions() supplies defaults, labels and store names to everything
 * else here. KeyBindings::load builds a set of bindings from stored integers, set changes it in
 * memory and save writes it back; rebind runs the three in that order. Both load and set keep one
 * key from serving two actions, which translate relies on, since it stops at the first match.
 */
#include "game/KeyBindings.hpp"

#include "engine/prefs/prefs_store.hpp"

namespace game {
namespace {

using engine::Key;
using engine::PointerButton;

// Key::Count has to stay at or below this base: keys are stored as 1 to Key::Count and
// from_stored_value tests that range first, so a larger count would swallow the mouse numbers.
constexpr std::int32_t kMouseBase = 500;  // stored mouse buttons: 501 the left one, ...

}  // namespace

const std::array<ActionInfo, static_cast<std::size_t>(Action::Count)>& actions() {
  // info() indexes this table by the action's number, so the rows must stand in the order of the
  // Action enum. The defaults must also differ from one another, because load compares a default
  // only with stored bindings.
  static const std::array<ActionInfo, static_cast<std::size_t>(Action::Count)> table = {{
      {Action::forward, "BindForward", "MOVE FORWARD", Binding::of(Key::W)},
      {Action::back, "BindBack", "MOVE BACK", Binding::of(Key::S)},
      {Action::left, "BindLeft", "MOVE LEFT", Binding::of(Key::A)},
      {Action::right, "BindRight", "MOVE RIGHT", Binding::of(Key::D)},
      {Action::fire, "BindFire", "FIRE", Binding::of(PointerButton::Left)},
      {Action::aim, "BindAim", "AIM", Binding::of(PointerButton::Right)},
      {Action::reload, "BindReload", "RELOAD", Binding::of(Key::R)},
      {Action::jump, "BindJump", "JUMP", Binding::of(Key::Space)},
      {Action::run, "BindRun", "RUN", Binding::of(Key::LeftShift)},
      {Action::grenade, "BindGrenade", "GRENADE", Binding::of(Key::G)},
      {Action::knife, "BindKnife", "KNIFE", Binding::of(Key::F)},
      {Action::holster, "BindHolster", "HOLSTER", Binding::of(Key::E)},
      {Action::pause, "BindPause", "PAUSE", Binding::of(Key::Escape)},
  }};
  return table;
}

const ActionInfo& info(Action action) { return actions()[static_cast<std::size_t>(action)]; }

std::string binding_name(Binding b) {
  if (b.mouse != PointerButton::Count) {
    return b.mouse == PointerButton::Left ? "Mouse Left" : b.mouse == PointerButton::Right ? "Mouse Right" : "Mouse Middle";
  }
  if (b.key == Key::Count) return "-";
  switch (b.key) {
    case Key::LeftShift: return "Left Shift";
    case Key::RightShift: return "Right Shift";
    case Key::LeftControl: return "Left Ctrl";
    default: break;
  }
  const std::string_view name = engine::key_name(b.key);
  // Digit keys show the bare digit: "Num7" becomes "7".
  if (name.size() == 4 && name.substr(0, 3) == "Num") return std::string(name.substr(3));
  return std::string(name);
}

std::int32_t stored_value(Binding b) {
  // The number follows the button's place in its enum, as a key's does below: the first is 500 + 1
  // + 0 = 501. Reordering either enum would change the meaning of bindings already stored.
  if (b.mouse != PointerButton::Count) return kMouseBase + 1 + static_cast<std::int32_t>(b.mouse);
  if (b.key != Key::Count) return 1 + static_cast<std::int32_t>(b.key);
  return 0;
}

// Undoes stored_value. 0, 500, negative numbers and anything past either range give nullopt, which
// load treats as nothing stored.
std::optional<Binding> from_stored_value(std::int32_t value) {
  if (value >= 1 && value <= static_cast<std::int32_t>(Key::Count)) return Binding::of(static_cast<Key>(value - 1));
  if (value > kMouseBase && value <= kMouseBase + static_cast<std::int32_t>(PointerButton::Count)) {
    return Binding::of(static_cast<PointerButton>(value - kMouseBase - 1));
  }
  return std::nullopt;
}

KeyBindings::KeyBindings() {
  for (const ActionInfo& a : actions()) bound_[index(a.action)] = a.game_input;
}

// An unbound value is refused too. The exception for an action's own default, which lets pause
// hold Escape, is made by load and set, not here.
bool KeyBindings::bindable(Binding b) {
  if (!b.bound()) return false;
  switch (b.key) {
    case Key::Escape:
    case Key::Tab:
    case Key::F3:
    case Key::F11:
    case Key::F12: return false;
    default: return true;
  }
}

KeyBindings KeyBindings::load(const engine::PrefsStore& prefs) {
  KeyBindings out;
  std::array<bool, static_cast<std::size_t>(Action::Count)> stored{};
  // Stored bindings first, each only while no action before it has it; then the defaults of
  // the rest, where still free. A damaged store thus never gives one key two actions.
  auto taken = [&](Binding b, std::size_t upto) {
    for (std::size_t j = 0; j < upto; ++j) {
      // Actions with nothing stored still hold the constructor's default at this point and must
      // not block a stored choice: if only back is stored, on W, it gets W although forward also
      // shows W for now.
      if (stored[j] && out.bound_[j] == b) return true;
    }
    return false;
  };
  for (const ActionInfo& a : actions()) {
    const std::size_t i = index(a.action);
    const auto b = from_stored_value(prefs.read_int(a.store_key));
    // Pause stays on Escape when the store says so (its default), though Escape is not bindable.
    if (b && (bindable(*b) || *b == a.game_input) && !taken(*b, i)) {
      out.bound_[i] = *b;
      stored[i] = true;
    }
  }
  for (const ActionInfo& a : actions()) {
    const std::size_t i = index(a.action);
    if (stored[i]) continue;
    bool free = true;
    for (std::size_t j = 0; j < out.bound_.size(); ++j) {
      if (j != i && stored[j] && out.bound_[j] == a.game_input) free = false;
    }
    // With back stored on W and nothing stored for forward, forward finds its default taken and
    // ends up unbound.
    out.bound_[i] = free ? a.game_input : Binding{};
  }
  return out;
}

// Swaps rather than steals: giving forward R leaves reload with W. If pause, still on Escape,
// takes R, reload becomes unbound. The loop needs the old value of `mine`, so the new one is
// assigned after it.
bool KeyBindings::set(Action action, Binding binding) {
  if (!bindable(binding) && !(binding == info(action).game_input)) return false;
  Binding& mine = bound_[index(action)];
  for (Binding& other : bound_) {
    // The other action takes this one's old binding, unless that is a key nobody may bind
    // (the pause's Escape): then it is left unbound.
    if (&other != &mine && other == binding) other = bindable(mine) ? mine : Binding{};
  }
  mine = binding;
  return true;
}

bool KeyBindings::save(engine::PrefsStore& prefs) const {
  engine::PrefsValues values;
  for (const ActionInfo& a : actions()) {
    const Binding b = bound_[index(a.action)];
    // Both a default and an unbound action are written as 0, so load decides again: such an action
    // gets its default back if no stored binding holds it, and stays unbound otherwise.
    values.emplace_back(a.store_key, b == a.game_input ? 0 : stored_value(b));
  }
  return prefs.write_ints(values);
}

// With forward moved to T, T gives W, while W gives nothing unless another action now holds it.
// Inputs that are neither bound nor a default pass unchanged. Escape is passed first, so it still
// works when pause sits on another key.
std::optional<Binding> KeyBindings::translate(Binding pressed) const {
  if (pressed.key == Key::Escape) return pressed;
  for (const ActionInfo& a : actions()) {
    if (bound_[index(a.action)] == pressed) return a.game_input;
  }
  for (const ActionInfo& a : actions()) {
    if (a.game_input == pressed) return std::nullopt;  // that action went elsewhere
  }
  return pressed;
}

std::optional<Binding> pressed_by_position(const engine::Input& input) {
  // A key wins over a mouse button pressed in the same frame.
  if (input.key_pressed_by_position() != Key::Count) return Binding::of(input.key_pressed_by_position());
  if (input.button_pressed_by_position() != PointerButton::Count) return Binding::of(input.button_pressed_by_position());
  return std::nullopt;
}

// False means either that the binding was refused or that the write failed.
bool rebind(engine::PrefsStore& prefs, Action action, Binding binding) {
  KeyBindings b = KeyBindings::load(prefs);
  if (!b.set(action, binding)) return false;
  return b.save(prefs);
}

bool reset_bindings(engine::PrefsStore& prefs) { return KeyBindings().save(prefs); }

}  // namespace game
