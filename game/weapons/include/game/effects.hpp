#pragma once
// What the weapon's spawned copies do on their own: impact effects puff and fade, casings fly
// out and are swept away, grenades fly, burst when their fuse runs out, and go.

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/random.hpp"

namespace engine {
class ParticleSystem;
}  // namespace engine

// An impact (blood, sparks, dust): emits its particles once, plays its sound, removes itself.
class ImpactEffect : public engine::Component {
 public:
  int particles = 14;
  float lifetime = 1.2f;  // [Units: s]
  engine::ClipPtr sound;  // optional

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
};

// A spent casing: thrown out to the right, removed after a while.
class Casing : public engine::Component {
 public:
  float lifetime = 3.0f;  // [Units: s]

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
};

// A thrown grenade: flies along its forward, bursts when the fuse runs out.
class Grenade : public engine::Component {
 public:
  float throw_speed = 14.0f;  // [Units: wu/s]
  float fuse = 2.5f;          // [Units: s]
  float blastVolume = 1.0f;   // [Limit: 0..1]

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
};

// An explosion where it is spawned: a white-hot core, a fireball and a puff of smoke (the
// object's own particles and its child "Smoke"), debris thrown out and falling, a column of
// smoke that goes on rising for a while, a scorch mark on the ground under it, a flash of
// light that fades, the bang, and a shake of the player's view when he is near; removes itself
// once its smoke and its sound are done (the scorch stays a while longer on its own).
class Explosion : public engine::Component {
 public:
  float lifetime = 6.0f;     // [Units: s]
  float shakeRange = 14.0f;  // the view shakes within this distance [Units: wu]
  float flashSeconds = 0.35f;
  float flashIntensity = 6.0f;
  engine::Handle<engine::ParticleSystem> core;
  engine::Handle<engine::ParticleSystem> debris;
  engine::Handle<engine::ParticleSystem> column;  // emits through columnSeconds, thinning out
  float columnSeconds = 2.5f;
  float columnPerSecond = 14.0f;
  float scorchRadius = 1.6f;    // [Units: wu] none at 0
  float scorchSeconds = 12.0f;  // it fades over the last third

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
  float column_owed_ = 0.0f;
};

// A scorch mark a blast left on the ground: dark, fading out, then gone.
class Scorch : public engine::Component {
 public:
  float lifetime = 12.0f;  // [Units: s]

 protected:
  void update() override;

 private:
  float age_ = 0.0f;
};

// Shakes the camera it sits on for a moment after each kick, about its rest position.
class CameraShake : public engine::Component {
 public:
  // Starts (or strengthens) a shake of `amount` world units that dies away in `seconds`.
  void kick(float amount, float seconds = 0.4f);

 protected:
  void start() override;
  void late_update() override;

 private:
  glm::vec3 rest_{0.0f};
  float amount_ = 0.0f;
  float left_ = 0.0f;
  float seconds_ = 0.4f;
  engine::Random random_{0x5A4E'1234ULL};  // its own: a shake never changes the game's draws
};
