#pragma once
// The level's pause: Escape (the phone's back action) or the pause button on the play screen
// stops the game clock and shows resume, settings, restart and menu over the play screen.

#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class GamEPlaY;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class SettingsPages;

class PauseOverlay : public engine::Component {
 public:
  engine::Handle<GamEPlaY> flow;
  engine::Handle<engine::Object> overlay;        // the dimmed layer with the pause panel
  engine::Handle<engine::Object> panel;          // resume, settings, restart, menu
  engine::Handle<engine::Object> settings;       // the settings screen, opened from the panel
  engine::Handle<SettingsPages> settings_pages;  // its pages: the settings and the key bindings
  // The level's HUD (the play screen and what the canvas shows over it), hidden under the
  // dimmed pause and its pages and shown again as it was when the pause closes (set by the
  // level's builder). While the clock stands still nothing else shows or hides them.
  std::vector<engine::Handle<engine::Object>> hud;
  // The level's weapons, which rest while paused with the desktop controls (set by the
  // level's builder).
  std::function<std::vector<engine::Component*>(const engine::Scene& scene)> find_weapons;

  bool paused() const { return paused_; }
  // Opens the pause on the play screen of a living player; elsewhere it does nothing.
  void open();
  // Closes it and gives the clock back the time scale it had.
  void resume();
  void show_settings();
  void back_from_settings();
  // Leave through the level's own operations, with the clock running again so that their
  // loading delays can pass.
  void restart();
  void menu();

 protected:
  void update() override;
  // A level left while paused (a scene load) lets go of the clock's hold.
  void on_destroy() override;

 private:
  void close();
  bool paused_ = false;
  double saved_time_scale_ = 1.0;
  std::vector<engine::Handle<engine::Component>> held_;  // the weapon and desktop controls, idle while paused
  std::vector<engine::Handle<engine::Object>> hidden_;   // the parts of the HUD the pause hid
};

// Builds the pause button on the play screen, the overlay and its settings screen on a canvas
// of their own ("PauseCanvas", over the HUD's) and adds the PauseOverlay to `manager`.
PauseOverlay& build_pause_overlay(engine::Scene& scene, engine::Object& play_screen, engine::Object& manager,
                                  engine::Handle<GamEPlaY> flow);

}  // namespace game
