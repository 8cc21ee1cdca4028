#pragma once
// The key bindings page of the settings screen: every action of the
// desktop's bindings with its key or mouse button. The player picks an action (mouse, touch,
// Enter or the pad's A through the key focus), then presses the key or mouse button for it;
// Escape, the pad's B or CANCEL stop the wait with nothing changed. Each change goes to the
// store at once through game::rebind and game::reset_bindings (game/KeyBindings.hpp).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/KeyBindings.hpp"

namespace engine {
class Image;
class Object;
class Scene;
class Text;
}  // namespace engine

namespace game {

class KeyBindingsView : public engine::Component {
 public:
  // The prompt while the page waits for a key; "%s" is the action's label.
  static constexpr const char* kPrompt = "PRESS A KEY OR MOUSE BUTTON FOR %s  (ESC: CANCEL)";

  struct Row {
    Action action;
    engine::Handle<engine::Image> back;  // the row's button face, lit while it waits
    engine::Handle<engine::Text> name;   // the action's name
    engine::Handle<engine::Text> key;    // the binding's name
  };
  std::vector<Row> rows;
  engine::Handle<engine::Text> message;   // the prompt, or what the last choice did
  engine::Handle<engine::Object> cancel;  // the CANCEL button, shown while waiting

  // The page shown afresh: no wait under way, the first hint.
  void opened();
  // Waits for the key of `action`; keys count from the next frame on (the Enter that chose
  // the action binds nothing).
  void choose(Action action);
  // Stops a wait with nothing changed.
  void cancel_choice();
  void reset_to_defaults();
  // Escape or the pad's B on the page: stops a wait (true); false when there was none, and the
  // page itself should close.
  bool back();
  // Whether this frame's keys are the page's: it is shown and waits for a key, or a key ended
  // its wait in this frame. The key focus leaves those keys alone. A hidden page takes none.
  bool taking_keys() const;
  // The action waited for, if any.
  std::optional<Action> waiting_for() const { return waiting_for_; }
  // Whether a click on the page's buttons counts: not the release of a left button that was
  // just bound.
  bool accepts_clicks() const { return !swallow_left_release_; }

 protected:
  void update() override;
  void late_update() override;

 private:
  void take(Binding pressed);
  void refresh();  // the rows as the store has them
  void say(const std::string& text);
  bool over_cancel() const;

  std::optional<Action> waiting_for_;
  bool armed_ = false;                 // the wait began in an earlier frame
  bool took_key_ = false;              // a key ended the wait in this frame
  bool swallow_left_release_ = false;  // the left button was bound: its release clicks nothing
};

// Fills `page` (a stretched, hidden object) with the bindings controls; `back` runs when the
// player leaves it. Returns the page's view, on `page`.
KeyBindingsView& build_key_bindings_page(engine::Scene& scene, engine::Object& page, std::function<void()> back);

// Why a key cannot be bound ("F11 is kept for fullscreen"), for a key that
// KeyBindings::bindable refuses; empty for any other.
std::string reserved_reason(Binding binding);

}  // namespace game
