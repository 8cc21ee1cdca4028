#pragma once
// The player's body: jumps from the floor, plays footsteps while moving on the floor, plays
// the cleared and failed sounds for the level flow, and swaps the on-screen control set
// once when the player dies. There is one in the level scene.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/signals.hpp"

namespace engine {
class AudioSource;
class Object;
class RigidBody;
}  // namespace engine

// The flag `die` comes from game::signals::jumpScript.
class jumpScript : public engine::Component, public game::signals::jumpScript {
 public:
  engine::Handle<engine::Object> DeathRemote;    // the control set shown after death
  engine::Handle<engine::Object> MainRemote;     // the main control set
  bool _isGrounded = false;                      // stands on the floor; false until the first floor contact
  engine::Handle<engine::RigidBody> _rigidbody;  // the body on this object, taken before the first frame
  float jumpForce = 35.0f;                       // the jump impulse [Units: N s]
  engine::ClipPtr walking;
  engine::ClipPtr running;
  engine::ClipPtr clearedSounds;
  engine::ClipPtr failedSounds;
  engine::Handle<engine::AudioSource> Is_AudioSource1;  // footsteps
  engine::Handle<engine::AudioSource> Is_AudioSource2;  // cleared and failed

  void Jump();
  void PlayWalkSound();
  void PlayRunSound();
  void clearedSound();
  void failedSound();

  int stop_for_tests() const { return stop; }

 protected:
  void start() override;
  void update() override;

 private:
  void footstep(const engine::ClipPtr& clip);
  int stop = 0;  // 1 once the death control swap has been made
};
