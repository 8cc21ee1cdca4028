#include "game/PauseOverlay.hpp"

#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/CombatFeedback.hpp"
#include "game/DesktopControls.hpp"
#include "game/GamEPlaY.hpp"
#include "game/screens/ui_kit.hpp"
#include "game/gunHandler.hpp"
#include "game/jumpScript.hpp"
#include "game/signals.hpp"
#include "game/trace.hpp"
#include "game/KeyboardFocus.hpp"
#include "game/SettingsPages.hpp"
#include "game/SettingsView.hpp"
#include "game/TallScreenLayout.hpp"
#include "engine/ui/canvas.hpp"
#include "packages/touch_controls.hpp"

namespace game {
namespace {

void show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) object->set_active(shown);
}

std::function<void()> call(engine::Handle<PauseOverlay> pause, void (PauseOverlay::*method)()) {
  return [pause, method] {
    if (PauseOverlay* p = pause.get()) (p->*method)();
  };
}

}  // namespace

void PauseOverlay::update() {
  if (game::signals::app_background::pause_asked) {
    open();
    return;
  }
  if (!engine().input().pressed(engine::Key::Escape)) return;
  const engine::Object* s = settings.get();
  if (s != nullptr && s->active_self()) {
    // The key bindings page first: Escape stops its wait, or goes back to the settings.
    SettingsPages* pages = settings_pages.get();
    if (pages == nullptr || !pages->back()) back_from_settings();
  } else if (paused_) {
    resume();
  } else {
    open();
  }
}

void PauseOverlay::open() {
  const GamEPlaY* f = flow.get();
  if (paused_ || f == nullptr || f->screenNo != GamEPlaY::kPlayScreen || jumpScript::die) return;
  paused_ = true;
  saved_time_scale_ = engine().clock().time_scale();
  engine().clock().set_time_scale(0.0);
  game::signals::clock_hold::pause = true;
  // The weapon and the desktop keys rest while paused: a click on the panel fires no shot
  // and the time-scale keys cannot start the clock again.
  held_.clear();
  if (find_weapons) {
    for (engine::Component* w : find_weapons(scene())) {
      if (w->enabled()) held_.push_back(w->handle());
    }
  }
  for (DesktopControls* d : scene().find_all<DesktopControls>()) {
    if (d->enabled()) held_.push_back(d->handle());
  }
  // The hit markers and hurt edges keep what they have left to show for after the pause,
  // and show nothing through it.
  for (CombatFeedback* feedback : scene().find_all<CombatFeedback>()) {
    if (feedback->enabled()) held_.push_back(feedback->handle());
  }
  for (auto& h : held_) {
    if (engine::Component* c = h.get()) c->set_enabled(false);
  }
  gunHandler::fire = false;
  // The pointer comes back for the panel: the shell frees the captured mouse.
  engine().input().set_pointer_locked(false);
  for (touch::LookPad* pad : scene().find_all<touch::LookPad>()) pad->mouse = false;
  hidden_.clear();
  for (const auto& part : hud) {
    if (engine::Object* o = part.get(); o != nullptr && o->active_self()) {
      o->set_active(false);
      hidden_.push_back(part);
    }
  }
  show(overlay, true);
  show(panel, true);
  show(settings, false);
  trace::event(engine(), "paused");
}

void PauseOverlay::close() {
  if (!paused_) return;
  paused_ = false;
  game::signals::clock_hold::pause = false;
  engine().clock().set_time_scale(saved_time_scale_);
  for (auto& h : held_) {
    if (engine::Component* c = h.get()) c->set_enabled(true);
  }
  held_.clear();
  for (const auto& part : hidden_) show(part, true);
  hidden_.clear();
  show(overlay, false);
}

void PauseOverlay::on_destroy() {
  if (paused_) game::signals::clock_hold::pause = false;
}

void PauseOverlay::resume() {
  if (!paused_) return;
  close();
  trace::event(engine(), "resumed");
}

void PauseOverlay::show_settings() {
  if (SettingsPages* pages = settings_pages.get()) pages->show_settings();
  show(panel, false);
  show(settings, true);
}

void PauseOverlay::back_from_settings() {
  show(settings, false);
  show(panel, true);
}

void PauseOverlay::restart() {
  close();
  if (GamEPlaY* f = flow.get()) f->Restartonclick();
}

void PauseOverlay::menu() {
  close();
  if (GamEPlaY* f = flow.get()) f->loadmenu();
}

PauseOverlay& build_pause_overlay(engine::Scene& s, engine::Object& play_screen, engine::Object& manager,
                                  engine::Handle<GamEPlaY> flow) {
  auto& pause = manager.add<PauseOverlay>();
  const engine::Handle<PauseOverlay> h(pause);
  auto click = [&](engine::Button& b, void (PauseOverlay::*method)()) {
    b.on_click.push_back([flow] {
      if (GamEPlaY* f = flow.get()) f->btnsound();
    });
    b.on_click.push_back(call(h, method));
  };
  engine::Button& pause_button = ui::button(s, play_screen, "Pause", "II", {0.5f, 0}, {-180, 58}, {96, 96});
  click(pause_button, &PauseOverlay::open);
  // Upright, under the power bar and the speed.
  if (auto* tall = play_screen.get_in_parent<TallScreenLayout>())
    tall->add(pause_button.object(), {{0, 0}, {72, 198}, {96, 96}});

  // A canvas of its own over the HUD's, laid out as the menu's on every screen shape.
  engine::Object& canvas = s.create_object("PauseCanvas");
  auto& pause_canvas = canvas.add<engine::Canvas>();
  pause_canvas.scale_mode = engine::Canvas::Scale::fit;
  pause_canvas.sort_order = 1;
  canvas.add<TallScreenLayout>();  // and the settings' places for a phone held upright

  engine::Object& overlay = ui::screen(s, canvas, "PauseOverlay", false);
  ui::image(overlay, {0.01f, 0.02f, 0.04f, 0.62f}, true);  // dims the level and keeps touches from the controls
  // A little below the middle: clear of a banner at the top, on a phone 720 units high too.
  engine::Object& panel = ui::rect(s, overlay, "PausePanel", {0.5f, 0.5f}, {0, 50}, {520, 560});
  ui::image(panel, {0.06f, 0.08f, 0.12f, 0.94f});
  engine::Object& title = ui::rect(s, panel, "Title", {0.5f, 0}, {0, 26}, {480, 80}, {0.5f, 0});
  ui::label(s, title, "PAUSED", 60, ui::kAccent);
  struct Entry {
    const char* name;
    const char* text;
    void (PauseOverlay::*method)();
    glm::vec4 color;
  };
  const Entry entries[] = {{"Resume", "RESUME", &PauseOverlay::resume, {0.93f, 0.52f, 0.12f, 0.97f}},
                           {"PauseSettings", "SETTINGS", &PauseOverlay::show_settings, ui::kButton},
                           {"PauseRestart", "RESTART", &PauseOverlay::restart, ui::kButton},
                           {"PauseMenu", "MENU", &PauseOverlay::menu, ui::kButton}};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    click(ui::button(s, panel, e.name, e.text, {0.5f, 0}, {0, 170.0f + 108.0f * static_cast<float>(i)}, {420, 96}, e.color),
          e.method);
  }
  engine::Object& settings_screen = ui::screen(s, overlay, "PauseSettingsScreen", false);
  pause.settings_pages = engine::Handle<SettingsPages>(
      build_settings_screen(s, settings_screen, call(h, &PauseOverlay::back_from_settings)));

  KeyboardFocus& focus = add_keyboard_focus(s, canvas);
  focus.root = [h]() -> engine::Object* {
    const PauseOverlay* p = h.get();
    if (p == nullptr || !p->paused()) return nullptr;
    engine::Object* settings = p->settings.get();
    return settings != nullptr && settings->active_self() ? settings : p->panel.get();
  };
  focus.keys_taken = [h] {
    const PauseOverlay* p = h.get();
    const SettingsPages* pages = p != nullptr ? p->settings_pages.get() : nullptr;
    return pages != nullptr && pages->taking_keys();
  };

  pause.flow = flow;
  pause.overlay = overlay.handle();
  pause.panel = panel.handle();
  pause.settings = settings_screen.handle();
  return pause;
}

}  // namespace game
