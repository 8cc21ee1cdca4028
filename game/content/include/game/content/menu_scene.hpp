#pragma once
// The menu scene (build index 0): the home screen, the level list, the weapon shop, the
// settings, the loading screen, over a slowly circling view of a level map.

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "game/menu/menu_screens.hpp"

namespace engine {
class Scene;
}

namespace game {

// The scene's settings: the click and the tune.
struct MenuSettings {
  engine::ClipPtr button_click;
  // The menu's own calm loop plays on the menu's sound source, under its clicks: the slider
  // sets the source's volume, and the loop plays at this share of it.
  engine::synth::Mood music = engine::synth::Mood::menu;
  float music_volume = 0.35f;  // [Limit: 0..1]
  float sound_volume = 0.8f;   // the sound slider's value at every start of the scene
  static MenuSettings defaults();
};

void build_menu_scene(engine::Scene& scene, const MenuSettings& settings);

}  // namespace game
