/*
 * Assembles a level scene in dependency order: the manager object and its settings components, the
 * controls, the UI, the player rigs, the level variants and last the pause overlay. The UI comes
 * before the rigs because their wiring carries its handles, and the rigs come before the variants
 * because each variant is wired with them. The closing assignments give GamEPlaY the handles
 * through which it reaches the screens and HUD parts.
 */
#include "game/content/level_scene.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "game/content/sound_mix.hpp"
#include "game/CombatFeedback.hpp"
#include "game/DesktopControls.hpp"
#include "game/GamEPlaY.hpp"
#include "game/LookSettings.hpp"
#include "game/content/ad_object.hpp"
#include "game/StoredSettings.hpp"
#include "game/WeaponCommon.hpp"
#include "game/gunHandler.hpp"
#include "game/PauseOverlay.hpp"
#include "game/screens/ui_kit.hpp"
#include "level_ui.hpp"
#include "level_variants.hpp"
#include "player_rigs.hpp"

namespace game {

LevelSettings LevelSettings::defaults() {
  LevelSettings s;
  s.button_click = engine::synth::click();
  s.footstep_walk = engine::synth::footstep();
  s.footstep_run = engine::synth::footstep();
  s.cleared = engine::synth::cleared_jingle();
  s.failed = engine::synth::failed_sting();
  s.kill = engine::synth::kill();
  s.hurt = engine::synth::hurt();
  return s;
}

void build_level_scene(engine::Scene& s, const LevelSettings& settings) {
  ensure_ad_object(s);  // a run that starts in a level still gets its ads
  engine::Object& manager = s.create_object("GameManager");
  auto& flow = manager.add<GamEPlaY>();
  auto& click_source = manager.add<engine::AudioSource>();
  click_source.volume = mix::kButtons;
  auto& desktop = manager.add<DesktopControls>();
  manager.add<LookSettings>();
  // Captures nothing and looks the weapons up on each call, so it acts on those the scene holds at
  // that moment.
  manager.add<settings::StoredSettings>().set_weapon_view = [](engine::Scene& scene, float gun_view) {
    for (WeaponCommon* weapon : scene.find_all<WeaponCommon>()) {
      weapon->defaultFov = gun_view;
      // Seen at once, without waiting for the weapon's zoom to ease there (it rests while
      // the level is paused).
      engine::Camera* camera = weapon->gunCamera.get();
      // A weapon that is aiming keeps its zoomed view and only has its resting value changed
      // above.
      if (camera != nullptr && !weapon->aiming()) camera->field_of_view = gun_view;
    }
  };
  engine::Object& controls = s.create_object("Controls");
  auto& handlers = controls.add<gunHandler>();

  const LevelUi ui = build_level_ui(s, engine::Handle<GamEPlaY>(flow), engine::Handle<gunHandler>(handlers));
  RigWiring wiring{ui.main_remote, ui.death_remote, settings, ui.weapon_name, ui.ammo, ui.total_ammo, ui.time_scale, {}};
  // Found by name, so the strings must match those in build_level_ui; a missing part is skipped
  // silently. The list has to be filled before build_player_rigs takes the wiring.
  for (const char* part : {"CrossH", "CrossV"}) {  // the HUD's crosshair, which a scope's reticle replaces
    if (engine::Object* o = s.find_object(part)) wiring.crosshair.push_back(o->handle());
  }
  const std::vector<engine::Template> rigs = build_player_rigs(wiring);
  // Pushed in ascending order, so a variant's place in the list follows its level number.
  for (int level = 0; level < kLevelVariantCount; ++level) {
    flow.levels.push_back(build_level_variant(s, level, VariantWiring{rigs, ui.wave_counter}).handle());
  }
  desktop.controls = ui.main_remote;
  desktop.hint_slot = ui.hint_slot;
  if (CombatFeedback* fight = ui.feedback.get()) {
    fight->kill_sound = settings.kill;
    fight->hurt_sound = settings.hurt;
  }
  // Dereferenced unchecked: build_level_ui must have filled this slot.
  engine::Object& play_screen = *ui.screens[GamEPlaY::kPlayScreen].get();
  PauseOverlay& pause = build_pause_overlay(s, play_screen, manager, engine::Handle<GamEPlaY>(flow));
  // Copied one by one because a vector of WeaponCommon pointers does not convert to a vector of
  // Component pointers.
  pause.find_weapons = [](const engine::Scene& scene) {
    std::vector<engine::Component*> weapons;
    for (WeaponCommon* w : scene.find_all<WeaponCommon>()) weapons.push_back(w);
    return weapons;
  };
  // The save notice stays: a failed save shows over the pause too.
  pause.hud = {play_screen.handle(), ui.minimap, ui.damage, ui.headshot, ui.wave_text};
  // Appended after the assignment above, which replaces the whole list.
  pause.hud.insert(pause.hud.end(), ui.hurt_edges.begin(), ui.hurt_edges.end());
  ui::keep_clear_of_banners(*play_screen.parent());
  if (engine::Object* pause_canvas = s.find_object("PauseCanvas")) ui::keep_clear_of_banners(*pause_canvas);
  // Indexed by GamEPlaY's screen constants: of the eleven slots, build_level_ui fills 0, 2, 3, 4
  // and 10 and leaves the others as empty handles.
  flow.GameScreen = ui.screens;
  flow.minimap = ui.minimap;
  flow.Headshot = ui.headshot;
  flow.DamageScreen = ui.damage;
  flow.wave_txt = ui.wave_text;
  flow.Zom_bossTextshow = ui.boss_notice;
  flow.powerbar = ui.power_bar;
  flow.coinbar = ui.coins;
  flow.btnclip = settings.button_click;
  flow.gameplaySound = engine::Handle<engine::AudioSource>(click_source);
}

}  // namespace game
