#pragma once
// A behaviour on states of the weapon rigs' animation controllers: when its state is entered
// it plays `soundClip` on the audio source of the object that carries the controller.

#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_clip.hpp"

class PlaySoundScript : public engine::StateBehaviour {
 public:
  explicit PlaySoundScript(engine::ClipPtr clip = nullptr) : soundClip(std::move(clip)) {}
  engine::ClipPtr soundClip;
  void on_state_enter(engine::Animator& animator, const engine::AnimState& state) override;
};
