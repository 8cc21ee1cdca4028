/*
 * On entering an animation state, plays one clip through the audio source on the animator's own
 * object, if it has one.
 */
#include "game/PlaySoundScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"

void PlaySoundScript::on_state_enter(engine::Animator& animator, const engine::AnimState&) {
  if (engine::AudioSource* source = animator.object().get<engine::AudioSource>()) {
    source->clip = soundClip;
    source->play();
  }
}
