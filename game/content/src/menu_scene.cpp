#include "game/content/menu_scene.hpp"

#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/content/ad_object.hpp"
#include "game/StoredSettings.hpp"
#include "game/menucode.hpp"
#include "menu_parts.hpp"
#include "game/MoodMusic.hpp"

namespace game {

MenuSettings MenuSettings::defaults() {
  MenuSettings s;
  s.button_click = engine::synth::click();
  return s;
}

void build_menu_scene(engine::Scene& s, const MenuSettings& settings) {
  build_menu_background(s);
  const WeaponStage stage = build_weapon_stage(s);
  engine::Object& manager = s.create_object("MenuManager");
  auto& menu = manager.add<menucode>();
  auto& sound = manager.add<engine::AudioSource>();
  sound.loop = true;
  sound.play_on_awake = true;  // the menu starts it again when the slider brings the sound back
  sound.clip_volume = settings.music_volume;
  auto& music = manager.add<MoodMusic>();
  music.source = engine::Handle<engine::AudioSource>(sound);
  music.mood = settings.music;
  menu.menuSound = engine::Handle<engine::AudioSource>(sound);
  manager.add<settings::StoredSettings>();
  build_menu_ui(s, menu, settings, stage);
  // The ad object comes with every load of the menu; a copy that finds the first one (kept
  // across loads) removes itself.
  build_ad_object(s);
}

}  // namespace game
