#include "game/SettingsView.hpp"

#include <cmath>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/quality.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/LookSettings.hpp"
#include "game/StoredSettings.hpp"
#include "game/SettingsPages.hpp"
#include "game/screens/ui_kit.hpp"
#include "game/KeyBindingsView.hpp"
#include "game/TallScreenLayout.hpp"

namespace game {
namespace {

// The panel's rows: two columns of them, 104 apart, and a last row for the key bindings and
// the note.
constexpr float kRowPitch = 104.0f;
constexpr float kFirstRow = 20.0f;
// On a tall screen (720 units across) the rows make one column.
constexpr float kTallColumn = 30.0f;
constexpr float kTallPanelWidth = 680.0f;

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
  Handle<engine::Text> invert_text, cap_text, quality_text, fullscreen_text;
  Handle<Object> fullscreen_row, bindings_button, panel, note;

  void changed_look(float v) { store_and_apply(LookSettings::kLookSensitivity, static_cast<int>(std::lround(v))); }
  void changed_aim(float v) { store_and_apply(LookSettings::kScopedLookSensitivity, static_cast<int>(std::lround(v))); }
  void changed_fov(float v) { store_and_apply(settings::kFieldOfView, static_cast<int>(std::lround(v))); }
  void changed_volume(float v) {
    const int percent = static_cast<int>(std::lround(v));
    store(settings::kMasterVolumeCut, 100 - percent);
    // The volume is heard at once, in the menu and over the pause alike.
    if (engine::Mixer* mixer = engine().audio_or_null()) mixer->set_master_volume(static_cast<float>(percent) / 100.0f);
  }
  void toggle_invert() { store_and_apply(LookSettings::kInvertY, settings::read(engine().prefs()).invert_y ? 0 : 1); }
  void toggle_cap() { store(settings::kFrameCap, settings::read(engine().prefs()).frame_cap == 60 ? 30 : 60); }
  void toggle_fullscreen() { store(settings::kFullscreen, settings::read(engine().prefs()).fullscreen ? 0 : 1); }
  // Low, medium, high, low, ...; from the device's own choice (nothing stored) to low. The
  // desktop shell draws at the stored quality from its next frame on.
  void cycle_quality() {
    const int stored = engine().prefs().read_int(engine::kGraphicsQualityKey);
    const int high = engine::stored_value_of(engine::GraphicsQuality::high);
    store(engine::kGraphicsQualityKey,
          stored >= 1 && stored < high ? stored + 1 : engine::stored_value_of(engine::GraphicsQuality::low));
  }

 protected:
  void awake() override {
    const settings::Values v = settings::read(engine().prefs());
    filling_ = true;
    auto set = [](SliderRow& row, int value) {
      if (engine::Slider* s = row.slider.get()) s->set_value(static_cast<float>(value));
    };
    set(look, v.look_percent);
    set(aim, v.aim_percent);
    set(fov, v.field_of_view);
    set(volume, v.volume_percent);
    filling_ = false;
    // The window and the keyboard are the desktop's.
    const bool desktop = engine().platform().kind() == engine::PlatformKind::other;
    if (Object* row = fullscreen_row.get()) row->set_active(desktop);
    if (Object* b = bindings_button.get()) b->set_active(desktop);
    if (!desktop) fit_panel_to_a_phone();
    refresh();  // no frame without the values
  }
  void late_update() override { refresh(); }

 private:
  // The values as the store has them.
  void refresh() {
    const settings::Values v = settings::read(engine().prefs());
    for (SliderRow* row : {&look, &aim, &fov, &volume}) {
      const engine::Slider* s = row->slider.get();
      if (engine::Text* t = row->value.get(); t != nullptr && s != nullptr) {
        t->text = std::to_string(static_cast<int>(std::lround(s->value()))) + row->unit;
      }
    }
    if (engine::Text* t = invert_text.get()) t->text = v.invert_y ? "ON" : "OFF";
    if (engine::Text* t = cap_text.get()) t->text = v.frame_cap == 30 ? "30 FPS" : "60 FPS";
    if (engine::Text* t = fullscreen_text.get()) t->text = v.fullscreen ? "ON" : "OFF";
    if (engine::Text* t = quality_text.get()) t->text = quality_name(engine().prefs().read_int(engine::kGraphicsQualityKey));
  }
  static const char* quality_name(int stored) {
    if (stored < 1 || stored > engine::stored_value_of(engine::GraphicsQuality::high)) return "AUTO";
    switch (engine::quality_from_stored(stored, engine::GraphicsQuality::low)) {
      case engine::GraphicsQuality::low: return "LOW";
      case engine::GraphicsQuality::medium: return "MEDIUM";
      case engine::GraphicsQuality::high: return "HIGH";
    }
    return "AUTO";
  }
  void store(const char* key, int value) {
    if (!filling_ && engine().prefs().read_int(key) != value) engine().prefs().write_int(key, value);
  }
  // The look and the view are felt at once: over a paused level the player turns and sees
  // with the new values the moment the pause closes.
  void store_and_apply(const char* key, int value) {
    store(key, value);
    if (filling_) return;
    for (LookSettings* look_settings : scene().find_all<LookSettings>()) look_settings->apply();
    for (settings::StoredSettings* stored : scene().find_all<settings::StoredSettings>()) stored->apply();
  }
  // Without the window's and the keyboard's rows the note takes the fullscreen row's place and
  // the panel loses its last row: room for a banner over the title row on a phone.
  // Upright, in one column, the note takes the last toggle row's place.
  void fit_panel_to_a_phone() {
    Object* p = panel.get();
    Object* n = note.get();
    if (p == nullptr || n == nullptr) return;
    using Place = TallScreenLayout::Place;
    const Place note_wide{{0, 0}, {640, kFirstRow + 3 * kRowPitch}, {510, 100}, {0, 0}};
    const Place note_tall{{0, 0}, {kTallColumn, kFirstRow + 7 * kRowPitch}, {510, 100}, {0, 0}};
    auto* panel_rect = p->get<engine::RectTransform>();
    const Place panel_wide{panel_rect->anchor_min,
                           panel_rect->anchored_position,
                           {panel_rect->size.x, kFirstRow + 4 * kRowPitch + 16.0f},
                           panel_rect->pivot};
    Place panel_tall = panel_wide;
    panel_tall.size = {kTallPanelWidth, kFirstRow + 8 * kRowPitch + 16.0f};
    if (auto* tall = p->get_in_parent<TallScreenLayout>()) {
      tall->add(*n, note_wide, note_tall);
      tall->add(*p, panel_wide, panel_tall);
    } else {
      n->get<engine::RectTransform>()->place(note_wide.anchor, note_wide.offset, note_wide.size, note_wide.pivot);
      panel_rect->size = panel_wide.size;
    }
  }
  bool filling_ = false;
};

template <class F>
std::function<void()> call(Handle<SettingsView> view, F f) {
  return [view, f] {
    if (SettingsView* v = view.get()) f(*v);
  };
}

}  // namespace

SettingsPages& build_settings_screen(engine::Scene& s, Object& screen, std::function<void()> back) {
  auto& pages = screen.add<SettingsPages>();
  const Handle<SettingsPages> pages_handle(pages);
  Object& page = ui::screen(s, screen, "SettingsPage", true);
  Object& bindings_page = ui::screen(s, screen, "KeyBindingsPage", false);
  pages.settings_page = page.handle();
  pages.bindings_page = bindings_page.handle();
  pages.bindings = Handle<KeyBindingsView>(build_key_bindings_page(s, bindings_page, [pages_handle] {
    if (SettingsPages* p = pages_handle.get()) p->show_settings();
  }));

  Object& title = ui::rect(s, page, "Title", {0.5f, 0}, {0, 44}, {600, 80}, {0.5f, 0});
  ui::label(s, title, "SETTINGS", 62, ui::kAccent);
  engine::Button& b = ui::button(s, page, "Back", "BACK", {0, 0}, {140, 76}, {200, 96});
  b.on_click.push_back(std::move(back));

  // In the upper half of a 720-unit screen on a phone (its centre above the middle), so that
  // it steps down under a banner with the title row.
  Object& panel = ui::rect(s, page, "Panel", {0.5f, 0}, {0, 130}, {1180, 556}, {0.5f, 0});
  ui::image(panel, {0.06f, 0.08f, 0.12f, 0.88f});
  auto& view = page.add<SettingsView>();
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
  const SliderSpec sliders[] = {
      {&view.look, "LookSlider", "LOOK SENSITIVITY", LookSettings::kLookSensitivity, 20, 300, "%",
       &SettingsView::changed_look},
      {&view.aim, "AimSlider", "AIMING SENSITIVITY", LookSettings::kScopedLookSensitivity, 10, 150, "%",
       &SettingsView::changed_aim},
      {&view.fov, "FovSlider", "FIELD OF VIEW", settings::kFieldOfView, 50, 90, " DEG", &SettingsView::changed_fov},
      {&view.volume, "VolumeSlider", "MASTER VOLUME", settings::kMasterVolumeCut, 0, 100, "%",
       &SettingsView::changed_volume},
  };
  for (std::size_t i = 0; i < std::size(sliders); ++i) {
    const SliderSpec& entry = sliders[i];
    const float y = kFirstRow + kRowPitch * static_cast<float>(i);
    Object& label = ui::rect(s, panel, std::string(entry.name) + "Label", {0, 0}, {30, y}, {360, 36}, {0, 0});
    ui::label(s, label, entry.label, 24, kMuted, engine::Text::Align::left);
    Object& value = ui::rect(s, panel, std::string(entry.name) + "Value", {0, 0}, {570, y}, {120, 36}, {1, 0});
    Object& slider_object = ui::rect(s, panel, entry.name, {0, 0}, {30, y + 38}, {540, 60}, {0, 0});
    auto& slider = slider_object.add<engine::Slider>();
    slider.min_value = entry.low;
    slider.max_value = entry.high;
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
  // Fullscreen last: on a phone its row is hidden and leaves no hole between the others.
  const ToggleSpec toggles[] = {
      {"InvertToggle", "INVERT VERTICAL LOOK", &view.invert_text, &SettingsView::toggle_invert},
      {"FrameCapToggle", "FRAME RATE CAP", &view.cap_text, &SettingsView::toggle_cap},
      {"QualityToggle", "GRAPHICS QUALITY", &view.quality_text, &SettingsView::cycle_quality},
      {"FullscreenToggle", "FULLSCREEN (DESKTOP)", &view.fullscreen_text, &SettingsView::toggle_fullscreen}};
  for (std::size_t i = 0; i < std::size(toggles); ++i) {
    const ToggleSpec& entry = toggles[i];
    Object& row = ui::rect(s, panel, std::string(entry.name) + "Row", {0, 0},
                           {640, kFirstRow + kRowPitch * static_cast<float>(i)}, {510, 100}, {0, 0});
    Object& label = ui::rect(s, row, "Label", {0, 0.5f}, {0, 0}, {300, 36}, {0, 0.5f});
    ui::label(s, label, entry.label, 24, kMuted, engine::Text::Align::left);
    engine::Button& toggle = ui::button(s, row, entry.name, "", {1, 0.5f}, {-100, 0}, {200, 94});
    *entry.text = Handle<engine::Text>(ui::label(s, toggle.object(), "", 32, ui::kAccent));
    auto f = entry.toggle;
    toggle.on_click.push_back(call(h, [f](SettingsView& v) { (v.*f)(); }));
    if (entry.toggle == &SettingsView::toggle_fullscreen) view.fullscreen_row = row.handle();
  }
  engine::Button& bindings = ui::button(s, panel, "KeyBindings", "KEY BINDINGS", {0, 1}, {300, -20 - 48}, {540, 96});
  bindings.on_click.push_back([pages_handle] {
    if (SettingsPages* p = pages_handle.get()) p->show_bindings();
  });
  view.bindings_button = bindings.object().handle();
  Object& note = ui::rect(s, panel, "Note", {0, 1}, {640, -38}, {510, 60}, {0, 1});
  view.panel = panel.handle();
  view.note = note.handle();
  // Upright: the title beside BACK, the toggles under the sliders, the note over KEY BINDINGS.
  if (auto* tall = page.get_in_parent<TallScreenLayout>()) {
    tall->add(title, {{0.5f, 0}, {100, 44}, {400, 80}, {0.5f, 0}});
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
      if (Object* row = panel.find_child(std::string(toggles[i].name) + "Row")) {
        tall->add(*row, {{0, 0}, {kTallColumn, kFirstRow + kRowPitch * static_cast<float>(4 + i)}, {510, 100}, {0, 0}});
      }
    }
    tall->add(note, {{0, 1}, {kTallColumn, -124}, {510, 60}, {0, 1}});
    tall->add_size(panel, {kTallPanelWidth, kFirstRow + 8 * kRowPitch + 8 + 60 + 8 + 96 + 20});
  }
  ui::label(s, note, "The frame rate cap applies\nwhen the game next starts.", 20, kMuted);
  return pages;
}

}  // namespace game
