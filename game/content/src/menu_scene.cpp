#include "game/content/menu_scene.hpp"

#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/content/ad_object.hpp"
#include "game/content/player_settings.hpp"
#include "game/menucode.hpp"
#include "menu_parts.hpp"

namespace game {

namespace {

// A calm eight-second loop: a low drone under a slow minor arpeggio.
engine::ClipPtr menu_tune() {
  static const engine::ClipPtr clip = [] {
    namespace synth = engine::synth;
    constexpr float kBar = 8.0f;
    std::vector<float> s;
    for (float at = 0.0f; at < kBar; at += 4.0f) {
      synth::mix_into(s, synth::tone(55.0f, 4.0f, 0.8f, 0.4f), at, 0.35f);
      synth::mix_into(s, synth::tone(82.4f, 4.0f, 1.0f, 0.5f), at, 0.2f);
    }
    const float notes[] = {220.0f, 261.6f, 329.6f, 440.0f, 392.0f, 329.6f, 293.7f, 261.6f,
                           220.0f, 261.6f, 329.6f, 493.9f, 440.0f, 329.6f, 261.6f, 246.9f};
    for (std::size_t i = 0; i < std::size(notes); ++i) {
      synth::mix_into(s, synth::tone(notes[i], 1.2f, 0.01f, 2.5f), 0.5f * static_cast<float>(i), 0.16f);
    }
    s.resize(static_cast<std::size_t>(kBar * engine::kAudioSampleRate));  // an exact bar: it loops without a gap
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "menu_tune";
    c->samples = std::move(s);
    return engine::ClipPtr(std::move(c));
  }();
  return clip;
}

}  // namespace

MenuSettings MenuSettings::defaults() {
  MenuSettings s;
  s.button_click = engine::synth::click();
  s.music = menu_tune();
  return s;
}

void build_menu_scene(engine::Scene& s, const MenuSettings& settings) {
  build_menu_background(s);
  const WeaponStage stage = build_weapon_stage(s);
  engine::Object& manager = s.create_object("MenuManager");
  auto& menu = manager.add<menucode>();
  auto& sound = manager.add<engine::AudioSource>();
  sound.clip = settings.music;
  sound.loop = true;
  sound.play_on_awake = true;
  menu.menuSound = engine::Handle<engine::AudioSource>(sound);
  manager.add<settings::StoredSettings>();
  build_menu_ui(s, menu, settings, stage);
  // The ad object comes with every load of the menu; a copy that finds the first one (kept
  // across loads) removes itself.
  build_ad_object(s);
}

}  // namespace game
