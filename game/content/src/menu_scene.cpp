#include "game/content/menu_scene.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/content/player_settings.hpp"
#include "game/menucode.hpp"
#include "menu_parts.hpp"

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
  menu.menuSound = engine::Handle<engine::AudioSource>(sound);
  manager.add<settings::StoredSettings>();
  build_menu_ui(s, menu, settings, stage);
}

}  // namespace game
