/*
 * Builds the key bindings page and runs its wait for a new key. A click on a cell calls choose,
 * later frames poll for a press in update, and take either refuses it or stores it through rebind.
 * The rows hold no bindings of their own: late_update redraws them from the store each frame. The
 * flags for the wait, the key just taken and the left button just bound are shared by these steps
 * and keep one press from acting twice.
 */
#include "game/KeyBindingsView.hpp"

#include <cstdio>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/TallScreenLayout.hpp"
#include "game/screens/ui_kit.hpp"

namespace game {
namespace {

using engine::Handle;
using engine::Object;

const glm::vec4 kMuted{0.70f, 0.74f, 0.80f, 1.0f};
const glm::vec4 kWaiting{0.93f, 0.52f, 0.12f, 0.97f};

constexpr const char* kHint = "CHOOSE AN ACTION, THEN PRESS ITS NEW KEY OR MOUSE BUTTON";

// The grid of the page, in the 1280 x 720 layout: four columns of cells, four rows.
constexpr glm::vec2 kCell{280, 96};
constexpr float kColumnPitch = 292.0f;
constexpr float kRowPitch = 112.0f;
constexpr float kGridTop = 214.0f;

// Gives the middle of a cell's top edge, measured from the page's top centre. Columns 0 to 3 lie
// at -438, -146, 146 and 438; row 3 starts at 214 + 3 * 112 = 550.
glm::vec2 cell_at(int column, int row) {
  return {(static_cast<float>(column) - 1.5f) * kColumnPitch, kGridTop + kRowPitch * static_cast<float>(row)};
}

// A click handler that runs `f` on the view while it lives and takes clicks.
template <class F>
std::function<void()> on_view(Handle<KeyBindingsView> view, F f) {
  // The handle is looked up at each click, so a button that outlives the view does nothing.
  return [view, f] {
    if (KeyBindingsView* v = view.get(); v != nullptr && v->accepts_clicks()) f(*v);
  };
}

}  // namespace

std::string reserved_reason(Binding b) {
  // An unbound value is refused by bindable as well, but has no key to explain, so it gives an
  // empty text.
  if (KeyBindings::bindable(b) || !b.bound()) return "";
  switch (b.key) {
    case engine::Key::Tab: return "Tab is kept for capturing and freeing the mouse";
    case engine::Key::F3: return "F3 is kept for the frame-rate counter";
    case engine::Key::F11: return "F11 is kept for fullscreen";
    case engine::Key::F12: return "F12 is kept for screenshots";
    default: return binding_name(b) + " is kept by the game";
  }
}

void KeyBindingsView::opened() {
  waiting_for_.reset();
  armed_ = false;
  took_key_ = false;
  swallow_left_release_ = false;
  say(kHint);
  refresh();  // the page never shows a frame of old keys
}

void KeyBindingsView::choose(Action action) {
  waiting_for_ = action;
  // Also restarts the delay when another action is chosen during a wait; late_update arms it
  // again.
  armed_ = false;
  char text[160];
  std::snprintf(text, sizeof text, kPrompt, info(action).label);
  say(text);
}

void KeyBindingsView::cancel_choice() {
  if (!waiting_for_) return;
  waiting_for_.reset();
  say("NOTHING CHANGED");
}

void KeyBindingsView::reset_to_defaults() {
  waiting_for_.reset();
  reset_bindings(engine().prefs());
  say("EVERY ACTION IS BACK ON ITS DEFAULT KEY");
}

bool KeyBindingsView::back() {
  if (!waiting_for_) return false;
  cancel_choice();
  return true;
}

bool KeyBindingsView::taking_keys() const {
  // took_key_ covers the rest of the frame after the wait has ended: an Enter just bound would
  // otherwise also press the focused button.
  return object().active_in_hierarchy() && (waiting_for_.has_value() || took_key_);
}

bool KeyBindingsView::over_cancel() const {
  const Object* c = cancel.get();
  // CANCEL is hidden outside a wait and then covers nothing. The pointer has to be converted to
  // canvas units before it is compared with the button's rectangle.
  const auto* rt = c != nullptr && c->active_in_hierarchy() ? c->get<engine::RectTransform>() : nullptr;
  if (rt == nullptr || rt->canvas() == nullptr) return false;
  return rt->rect().contains(rt->canvas()->to_canvas(engine().input().pointer_position()));
}

void KeyBindingsView::take(Binding pressed) {
  // Needs a wait under way; update checks that before calling.
  const Action action = *waiting_for_;
  if (pressed.key == engine::Key::Escape) return;  // the way back stops the wait (back())
  // A left click on CANCEL cancels (its click does it) instead of binding the left button.
  if (pressed.mouse == engine::PointerButton::Left && over_cancel()) return;
  if (!KeyBindings::bindable(pressed)) {
    say(reserved_reason(pressed) + ": choose another");  // and the wait goes on
    return;
  }
  // Read before rebind, which moves the key: afterwards the previous holder could no longer be
  // found. Load gives a key to one action at most, so there is at most one holder.
  const KeyBindings before = KeyBindings::load(engine().prefs());
  std::optional<Action> had_it;
  for (const ActionInfo& a : actions()) {
    if (a.action != action && before.get(a.action) == pressed) had_it = a.action;
  }
  waiting_for_.reset();
  took_key_ = true;
  if (pressed.mouse == engine::PointerButton::Left) swallow_left_release_ = true;
  // The store may refuse the write for now; it keeps the value and retries, as for every
  // other setting, so the page shows what the player chose either way.
  rebind(engine().prefs(), action, pressed);
  std::string text = std::string(info(action).label) + ": " + binding_name(pressed);
  if (had_it) {
    // Loaded again because the swap and the store's rules decide what the other action ends up
    // with. Giving R to forward on default bindings reports that RELOAD had it and now has W.
    const Binding now = KeyBindings::load(engine().prefs()).get(*had_it);
    text += ". " + std::string(info(*had_it).label) + " had it and now has " +
            (now.bound() ? binding_name(now) : std::string("no key"));
  }
  say(text);
}

void KeyBindingsView::say(const std::string& text) {
  if (engine::Text* t = message.get()) t->text = text;
}

void KeyBindingsView::update() {
  const engine::Input& in = engine().input();
  // The mark lasts until the left button is seen up, however many frames it is held.
  if (!in.pointer_held(engine::PointerButton::Left)) swallow_left_release_ = false;
  if (!waiting_for_ || !armed_) return;
  if (const auto pressed = pressed_by_position(in)) take(*pressed);
}

void KeyBindingsView::late_update() {
  // Runs after the frame's update, so a wait begun in this frame can take its first key in the
  // next one.
  armed_ = waiting_for_.has_value();
  took_key_ = false;
  refresh();
}

void KeyBindingsView::refresh() {
  // Reading the store every frame is what shows a rebind or a reset; neither take nor
  // reset_to_defaults touches the rows.
  const KeyBindings bound = KeyBindings::load(engine().prefs());
  for (const Row& row : rows) {
    // With no wait the optional is empty and equals no action, so no row is lit.
    const bool waits = waiting_for_ == row.action;
    if (engine::Image* i = row.back.get()) i->color = waits ? kWaiting : ui::kButton;
    if (engine::Text* t = row.name.get()) t->color = waits ? ui::kTextColor : kMuted;
    if (engine::Text* t = row.key.get()) t->text = waits ? "PRESS A KEY" : binding_name(bound.get(row.action));
  }
  if (Object* c = cancel.get()) c->set_active(waiting_for_.has_value());
}

KeyBindingsView& build_key_bindings_page(engine::Scene& s, Object& page, std::function<void()> back) {
  auto& view = page.add<KeyBindingsView>();
  const Handle<KeyBindingsView> h(view);

  Object& title = ui::rect(s, page, "Title", {0.5f, 0}, {0, 44}, {600, 80}, {0.5f, 0});
  ui::label(s, title, "KEY BINDINGS", 56, ui::kAccent);
  engine::Button& leave = ui::button(s, page, "BindingsBack", "BACK", {0, 0}, {140, 88}, {200, 96});
  // The wait is stopped before leaving, so the page is not left hidden with a wait pending. `back`
  // is called unchecked and must hold a function.
  leave.on_click.push_back(on_view(h, [back](KeyBindingsView& v) {
    v.cancel_choice();
    back();
  }));

  // A dark panel under the message and the grid keeps them readable over the world.
  Object& panel = ui::rect(s, page, "Panel", {0.5f, 0}, {0, 138}, {1180, 520}, {0.5f, 0});
  ui::image(panel, {0.06f, 0.08f, 0.12f, 0.88f});
  // Added after the panel and before the cells, since later children draw over earlier ones.
  Object& message = ui::rect(s, page, "Message", {0.5f, 0}, {0, 146}, {1156, 52}, {0.5f, 0});
  ui::image(message, {0.02f, 0.03f, 0.05f, 0.9f});
  view.message = Handle<engine::Text>(ui::label(s, message, kHint, 24, ui::kTextColor));

  // One button a cell: the action's name above, its key below.
  const auto& all = actions();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ActionInfo& a = all[i];
    const int column = static_cast<int>(i % 4);
    const int row = static_cast<int>(i / 4);
    Object& cell = ui::rect(s, page, a.store_key, {0.5f, 0}, cell_at(column, row), kCell, {0.5f, 0});
    // The face takes the touches for the whole cell; the rim added below does not.
    engine::Image& face = ui::image(cell, ui::kButton, true);
    Object& rim = ui::rect(s, cell, "Rim", {0.5f, 0}, {0, 0}, {kCell.x - 8, 3}, {0.5f, 0});
    ui::image(rim, {1, 1, 1, 0.18f});
    Object& name = ui::rect(s, cell, "Action", {0.5f, 0}, {0, 10}, {kCell.x - 20, 30}, {0.5f, 0});
    const Handle<engine::Text> name_text(ui::label(s, name, a.label, 20, kMuted));
    Object& key = ui::rect(s, cell, "Key", {0.5f, 1}, {0, -12}, {kCell.x - 20, 40}, {0.5f, 1});
    const Handle<engine::Text> key_text(ui::label(s, key, binding_name(a.game_input), 30, ui::kTextColor));
    auto& button = cell.add<engine::Button>();
    const Action action = a.action;
    button.on_click.push_back(on_view(h, [action](KeyBindingsView& v) { v.choose(action); }));
    view.rows.push_back({action, Handle<engine::Image>(face), name_text, key_text});
  }
  // The last row: CANCEL (while waiting) and RESET TO DEFAULTS beside the last action.
  const int last_row = static_cast<int>((all.size() - 1) / 4);
  // With 13 actions the last row is 3 and holds one cell, so CANCEL goes to column 1. The
  // arrangement needs one or two actions in that row, to leave room for both CANCEL and RESET.
  const int next_column = static_cast<int>(all.size() % 4);
  engine::Button& cancel = ui::button(s, page, "BindingsCancel", "CANCEL", {0.5f, 0},
                                      cell_at(next_column, last_row) + glm::vec2(0, kCell.y * 0.5f), kCell);
  cancel.on_click.push_back(on_view(h, [](KeyBindingsView& v) { v.cancel_choice(); }));
  cancel.object().set_active(false);
  view.cancel = cancel.object().handle();
  // RESET spans the columns left over: for columns 2 and 3 its centre is (146 + 438) / 2 = 292 and
  // its width 280 + 292 = 572. Half a cell's height is added because these buttons are placed by
  // their centre, the cells by their top edge.
  const glm::vec2 reset_at = (cell_at(next_column + 1, last_row) + cell_at(3, last_row)) * 0.5f;
  engine::Button& reset = ui::button(s, page, "BindingsReset", "RESET TO DEFAULTS", {0.5f, 0},
                                     reset_at + glm::vec2(0, kCell.y * 0.5f),
                                     {kCell.x + kColumnPitch * static_cast<float>(3 - next_column - 1), kCell.y});
  reset.on_click.push_back(on_view(h, [](KeyBindingsView& v) { v.reset_to_defaults(); }));

  // Upright (720 units across): two columns of cells, CANCEL beside the last, RESET under them.
  if (auto* tall = page.get_in_parent<TallScreenLayout>()) {
    // Two columns, at -146 and 146.
    const auto tall_cell = [](int column, int row) {
      return glm::vec2((static_cast<float>(column) - 0.5f) * kColumnPitch, kGridTop + kRowPitch * static_cast<float>(row));
    };
    // Rounds up: 13 cells and CANCEL make 14 places, so (13 + 2) / 2 = 7 rows.
    const int rows = static_cast<int>((all.size() + 2) / 2);  // the cells and CANCEL
    // This form of add takes the part's present place as its wide one, so it must come after the
    // placing above. The title moves right and narrows to clear BACK: it starts at 360 + 110 - 220
    // = 250, and BACK ends at 240.
    tall->add(title, {{0.5f, 0}, {110, 44}, {440, 80}, {0.5f, 0}});
    tall->add(message, {{0.5f, 0}, {0, 146}, {656, 52}, {0.5f, 0}});
    // Reaches 16 units below RESET: with 7 rows the height is 76 + 784 + 96 + 16 = 972.
    tall->add(panel,
              {{0.5f, 0}, {0, 138}, {680, kGridTop - 138 + kRowPitch * static_cast<float>(rows) + kCell.y + 16}, {0.5f, 0}});
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Cells are found by the store key they were named with above, so the two must stay the
      // same.
      if (Object* cell = page.find_child(all[i].store_key)) {
        tall->add(*cell, {{0.5f, 0}, tall_cell(static_cast<int>(i % 2), static_cast<int>(i / 2)), kCell, {0.5f, 0}});
      }
    }
    const int cancel_at = static_cast<int>(all.size());
    // Place 13 is column 1 of row 6, right beside the last action; RESET then takes row 7 across
    // both columns.
    tall->add(cancel.object(), {{0.5f, 0}, tall_cell(cancel_at % 2, cancel_at / 2) + glm::vec2(0, kCell.y * 0.5f), kCell});
    tall->add(reset.object(), {{0.5f, 0},
                               glm::vec2(0, kGridTop + kRowPitch * static_cast<float>(rows) + kCell.y * 0.5f),
                               {kCell.x + kColumnPitch, kCell.y}});
  }
  return view;
}

}  // namespace game
