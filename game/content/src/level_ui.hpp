#pragma once
// The level scene's canvas: the play screen with its controls, the result screens and the
// overlays, wired to the level flow manager and the button handlers (internal to content).

#include <array>
#include <vector>

#include "engine/core/handle.hpp"

class CombatFeedback;
class GamEPlaY;
class gunHandler;

namespace engine {
class Image;
class Object;
class Scene;
class Text;
}  // namespace engine

namespace game {

struct LevelUi {
  std::vector<engine::Handle<engine::Object>> screens;  // by screen number, 11 entries
  engine::Handle<engine::Object> minimap;
  engine::Handle<engine::Object> headshot;
  engine::Handle<engine::Object> damage;
  engine::Handle<engine::Object> wave_text;
  engine::Handle<engine::Object> boss_notice;
  engine::Handle<engine::Image> power_bar;
  engine::Handle<engine::Text> coins;
  engine::Handle<engine::Text> wave_counter;  // "1/2", kept by the wave spawner
  engine::Handle<engine::Text> weapon_name;   // the weapon's HUD texts
  engine::Handle<engine::Text> ammo;
  engine::Handle<engine::Text> total_ammo;
  engine::Handle<engine::Text> time_scale;
  engine::Handle<engine::Object> main_remote;
  engine::Handle<engine::Object> hint_slot;
  engine::Handle<engine::Object> death_remote;
  engine::Handle<engine::Text> kills_left;                   // "12 KILLS LEFT", kept by the HUD readout
  engine::Handle<engine::Object> speed_panel;                // shown while the game speed is not 1
  std::array<engine::Handle<engine::Object>, 3> markers;     // hit, headshot, kill
  std::array<engine::Handle<engine::Object>, 4> hurt_edges;  // front, back, left, right
  engine::Handle<engine::Object> hurt_vignette;
  std::array<engine::Handle<engine::Object>, 3> wave_parts;  // the counter's name, count, and its "GET READY"
  engine::Handle<engine::Object> hurt_arrow;
  engine::Handle<engine::Object> headshot_ring;
  engine::Handle<engine::Text> interlude_title;
  std::vector<engine::Handle<engine::Text>> result_kills, result_headshots, result_accuracy, result_time;
  std::array<engine::Handle<engine::Image>, 3> stars;
  engine::Handle<CombatFeedback> feedback;
};

LevelUi build_level_ui(engine::Scene& scene, engine::Handle<GamEPlaY> flow, engine::Handle<gunHandler> controls);

}  // namespace game
