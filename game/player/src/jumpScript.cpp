/*
 * Drives the player's body: jumps, footsteps, the switch of scene objects on death and the
 * end-of-level sounds. Jumps and steps both depend on _isGrounded, which Jump() clears and
 * onCollisionScript sets from contacts.
 */
#include "game/jumpScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/rigid_body.hpp"

void jumpScript::start() {
  die = false;
  stop = 0;
  if (engine::Object* o = DeathRemote.get()) o->set_active(false);
  if (engine::Object* o = MainRemote.get()) o->set_active(true);
  if (engine::AudioSource* s = Is_AudioSource1.get()) s->clip = walking;
  _rigidbody = engine::handle_to(object().get<engine::RigidBody>());
}

void jumpScript::update() {
  // The stop latch makes the switch happen once per start(), although die stays set on later
  // frames.
  if (die && stop == 0) {
    if (engine::Object* o = DeathRemote.get()) o->set_active(true);
    if (engine::Object* o = MainRemote.get()) o->set_active(false);
    stop = 1;
  }
  PlayWalkSound();
}

void jumpScript::Jump() {
  if (!_isGrounded) return;
  // Cleared at once, so a second call before the next ground contact adds no further impulse.
  _isGrounded = false;
  if (_rigidbody) _rigidbody->add_impulse({0.0f, jumpForce, 0.0f});
}

void jumpScript::footstep(const engine::ClipPtr& clip) {
  if (!_isGrounded || !_rigidbody) return;
  // The speed is squared, so 0.1 means about 0.32 units per second; slower drifting stays silent.
  if (_rigidbody->squared_speed() > 0.1f) {
    if (engine::AudioSource* s = Is_AudioSource1.get()) {
      // A step still sounding is left to finish: steps then come at the clip's own rate,
      // not one restart per frame.
      if (s->is_playing()) return;
      s->clip = clip;
      s->play();
    }
  }
}

void jumpScript::PlayWalkSound() { footstep(walking); }
void jumpScript::PlayRunSound() { footstep(running); }

void jumpScript::clearedSound() {
  if (engine::AudioSource* s = Is_AudioSource2.get()) s->play_one_shot(clearedSounds, 4.5f);
}

void jumpScript::failedSound() {
  if (engine::AudioSource* s = Is_AudioSource2.get()) s->play_one_shot(failedSounds, 4.0f);
}
