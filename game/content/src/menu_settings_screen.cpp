/*
 * Builds the settings screen and keeps its controls in step with the preference store.
 * build_settings_screen lays out four sliders and three toggles from two tables and hands their
 * handles to one SettingsView on the screen. Slider and button callbacks go through that view's
 * methods to store, which writes to the preferences. In the other direction, awake loads the
 * stored values into the sliders and late_update refreshes the texts. The handles must be in place
 * before awake runs, since an empty one is skipped.
 */
#include "menu_settings_screen.hpp"

#include <cmath>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/LookSettings.hpp"
#include "game/content/player_settings.hpp"
#include "game/content/ui_kit.hpp"

namespace game {
namespace {

using engine::Handle;
using engine::Object;

const glm::vec4 kMuted{0.70f, 0.74f, 0.80f, 1.0f};

// Keeps the settings controls in step with the store: fills them when the screen is built,
// writes each change at once, and shows the values.
class SettingsView : public engine::Component {
 public:
  struct SliderRow {
    const char* key;
    Handle<engine::Slider> slider;
    Handle<engine::Text> value;
    const char* unit;
  };
  SliderRow look, aim, fov, volume;
  Handle<engine::Text> invert_text, cap_text, fullscreen_text;
  Handle<Object> fullscreen_row;

  // Rounds to the nearest whole number, because the store holds integers and a plain cast would
  // turn 99.9 into 99.
  void changed_look(float v) { store(LookSettings::kLookSensitivity, static_cast<int>(std::lround(v))); }
  void changed_aim(float v) { store(LookSettings::kScopedLookSensitivity, static_cast<int>(std::lround(v))); }
  void changed_fov(float v) { store(settings::kFieldOfView, static_cast<int>(std::lround(v))); }
  void changed_volume(float v) {
    const int percent = static_cast<int>(std::lround(v));
    // The store keeps how much is taken off full volume, not the volume itself: a slider at 80 is
    // stored as 20, and full volume as 0.
    store(settings::kMasterVolumeCut, 100 - percent);
    // The volume is heard at once, in the menu and over the pause alike.
    if (engine::Mixer* mixer = engine().audio_or_null()) mixer->set_master_volume(static_cast<float>(percent) / 100.0f);
  }
  // The toggles flip what the store holds now, not what the label says; late_update then brings
  // the label into line.
  void toggle_invert() { store(LookSettings::kInvertY, settings::read(engine().prefs()).invert_y ? 0 : 1); }
  void toggle_cap() { store(settings::kFrameCap, settings::read(engine().prefs()).frame_cap == 60 ? 30 : 60); }
  void toggle_fullscreen() { store(settings::kFullscreen, settings::read(engine().prefs()).fullscreen ? 0 : 1); }

 protected:
  void awake() override {
    const settings::Values v = settings::read(engine().prefs());
    // Setting a slider from code may call its change callback, so the flag stops store from
    // writing the values just read back again. It must be cleared after the last set, or later
    // changes by the player would be dropped.
    filling_ = true;
    auto set = [](SliderRow& row, int value) {
      if (engine::Slider* s = row.slider.get()) s->set_value(static_cast<float>(value));
    };
    set(look, v.look_percent);
    set(aim, v.aim_percent);
    set(fov, v.field_of_view);
    set(volume, v.volume_percent);
    filling_ = false;
    // The fullscreen row is shown only where the platform kind is `other`.
    if (Object* row = fullscreen_row.get()) row->set_active(engine().platform().kind() == engine::PlatformKind::other);
  }
  void late_update() override {
    const settings::Values v = settings::read(engine().prefs());
    for (SliderRow* row : {&look, &aim, &fov, &volume}) {
      // The number comes from the slider, so it follows a drag, while the toggle texts below come
      // from the store.
      const engine::Slider* s = row->slider.get();
      if (engine::Text* t = row->value.get(); t != nullptr && s != nullptr) {
        t->text = std::to_string(static_cast<int>(std::lround(s->value()))) + row->unit;
      }
    }
    if (engine::Text* t = invert_text.get()) t->text = v.invert_y ? "ON" : "OFF";
    if (engine::Text* t = cap_text.get()) t->text = v.frame_cap == 30 ? "30 FPS" : "60 FPS";
    if (engine::Text* t = fullscreen_text.get()) t->text = v.fullscreen ? "ON" : "OFF";
  }

 private:
  // Skips the write when the stored number would stay the same: dragging from 79.6 to 80.4 rounds
  // to 80 both times and writes once at most.
  void store(const char* key, int value) {
    if (!filling_ && engine().prefs().read_int(key) != value) engine().prefs().write_int(key, value);
  }
  bool filling_ = false;
};

// Wraps an action on the view as a click callback that does nothing once the view is gone.
template <class F>
std::function<void()> call(Handle<SettingsView> view, F f) {
  return [view, f] {
    if (SettingsView* v = view.get()) f(*v);
  };
}

}  // namespace

void build_settings_screen(engine::Scene& s, Object& screen, std::function<void()> back) {
  Object& title = ui::rect(s, screen, "Title", {0.5f, 0}, {0, 44}, {700, 80}, {0.5f, 0});
  ui::label(s, title, "SETTINGS", 62, ui::kAccent);
  engine::Button& b = ui::button(s, screen, "Back", "BACK", {0, 0}, {140, 88}, {200, 96});
  // `back` is moved into the button here and must not be used further down.
  b.on_click.push_back(std::move(back));

  Object& panel = ui::rect(s, screen, "Panel", {0.5f, 0.5f}, {0, 40}, {1180, 470});
  ui::image(panel, {0.06f, 0.08f, 0.12f, 0.88f});
  auto& view = screen.add<SettingsView>();
  const Handle<SettingsView> h(view);

  struct SliderSpec {
    SettingsView::SliderRow* row;
    const char* name;
    const char* label;
    const char* key;
    float low, high;
    const char* unit;
    void (SettingsView::*changed)(float);
  };
  // The volume row's range is the percentage heard, although its key holds the cut; changed_volume
  // converts between them.
  const SliderSpec sliders[] = {
      {&view.look, "LookSlider", "LOOK SENSITIVITY", LookSettings::kLookSensitivity, 20, 300, "%", &SettingsView::changed_look},
      {&view.aim, "AimSlider", "AIMING SENSITIVITY", LookSettings::kScopedLookSensitivity, 10, 150, "%",
       &SettingsView::changed_aim},
      {&view.fov, "FovSlider", "FIELD OF VIEW", settings::kFieldOfView, 50, 90, " DEG", &SettingsView::changed_fov},
      {&view.volume, "VolumeSlider", "MASTER VOLUME", settings::kMasterVolumeCut, 0, 100, "%", &SettingsView::changed_volume},
  };
  for (std::size_t i = 0; i < std::size(sliders); ++i) {
    const SliderSpec& entry = sliders[i];
    // Rows start at 24, 134, 244 and 354; the last slider ends at 354 + 38 + 60 = 452, inside the
    // panel's height of 470.
    const float y = 24.0f + 110.0f * static_cast<float>(i);
    Object& label = ui::rect(s, panel, std::string(entry.name) + "Label", {0, 0}, {30, y}, {360, 36}, {0, 0});
    ui::label(s, label, entry.label, 24, kMuted, engine::Text::Align::left);
    Object& value = ui::rect(s, panel, std::string(entry.name) + "Value", {0, 0}, {570, y}, {120, 36}, {1, 0});
    Object& slider_object = ui::rect(s, panel, entry.name, {0, 0}, {30, y + 38}, {540, 60}, {0, 0});
    auto& slider = slider_object.add<engine::Slider>();
    slider.min_value = entry.low;
    slider.max_value = entry.high;
    // Copied out because `entry` refers to a table local to this function, which is gone by the
    // time the callback runs.
    auto changed = entry.changed;
    slider.on_value_changed.push_back([h, changed](float v) {
      if (SettingsView* sv = h.get()) (sv->*changed)(v);
    });
    *entry.row = {entry.key, Handle<engine::Slider>(slider),
                 Handle<engine::Text>(ui::label(s, value, "", 26, ui::kTextColor, engine::Text::Align::right)), entry.unit};
  }
  struct ToggleSpec {
    const char* name;
    const char* label;
    Handle<engine::Text>* text;
    void (SettingsView::*toggle)();
  };
  const ToggleSpec toggles[] = {{"InvertToggle", "INVERT VERTICAL LOOK", &view.invert_text, &SettingsView::toggle_invert},
                                {"FrameCapToggle", "FRAME RATE CAP", &view.cap_text, &SettingsView::toggle_cap},
                                {"FullscreenToggle", "FULLSCREEN (DESKTOP)", &view.fullscreen_text, &SettingsView::toggle_fullscreen}};
  for (std::size_t i = 0; i < std::size(toggles); ++i) {
    const ToggleSpec& entry = toggles[i];
    // The right-hand column: it ends at 640 + 510 = 1150, leaving the same margin of 30 as on the
    // left of the 1180-wide panel.
    Object& row = ui::rect(s, panel, std::string(entry.name) + "Row", {0, 0}, {640, 24.0f + 120.0f * static_cast<float>(i)},
                           {510, 100}, {0, 0});
    Object& label = ui::rect(s, row, "Label", {0, 0.5f}, {0, 0}, {300, 36}, {0, 0.5f});
    ui::label(s, label, entry.label, 24, kMuted, engine::Text::Align::left);
    engine::Button& toggle = ui::button(s, row, entry.name, "", {1, 0.5f}, {-100, 0}, {200, 94});
    *entry.text = Handle<engine::Text>(ui::label(s, toggle.object(), "", 32, ui::kAccent));
    auto f = entry.toggle;
    toggle.on_click.push_back(call(h, [f](SettingsView& v) { (v.*f)(); }));
    // Index 2 is the fullscreen entry, so that entry must stay third in the table or awake would
    // hide the wrong row.
    if (i == 2) view.fullscreen_row = row.handle();
  }
  Object& note = ui::rect(s, panel, "Note", {0.5f, 1}, {300, -28}, {540, 60}, {0.5f, 1});
  ui::label(s, note, "Look, view and window settings apply\nwhen the next level or game starts.", 20, kMuted);
}

}  // namespace game
