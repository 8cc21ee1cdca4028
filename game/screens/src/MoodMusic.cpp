#include "game/MoodMusic.hpp"

namespace game {

void MoodMusic::awake() { engine::synth::prepare_music(mood); }

void MoodMusic::start() {
  engine::AudioSource* s = source.get();
  if (s == nullptr) return;
  s->clip = engine::synth::music(mood);
  s->play();  // a disabled source (the menu's sound slider at 0) stays silent
}

}  // namespace game
