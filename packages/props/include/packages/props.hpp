#pragma once
// Scene props that react to bullets on their own: a bullet only sets their flag.
// A shooting target falls over; an explosive barrel bursts at once; a gas tank hisses for a
// moment and then bursts. A burst shows a flash (particles and a light), plays its sound,
// and the prop is gone.

#include <functional>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Light;
class ParticleSystem;
}  // namespace engine

namespace props {

class ShootingTarget : public engine::Component {
 public:
  bool isHit = false;          // set by a bullet
  float fall_seconds = 0.35f;  // [Units: s]
  bool down() const { return fallen_ >= 1.0f; }

 protected:
  void update() override;

 private:
  float fallen_ = 0.0f;  // 0 standing .. 1 flat
};

// What a prop bursts with (set by the scene builder on the prop's child objects).
struct Burst {
  engine::Handle<engine::ParticleSystem> fire;
  engine::Handle<engine::Light> flash;
  engine::ClipPtr sound;
  float volume = 1.0f;  // of the sound [Limit: 0..1]
  // What the burst does to what is near it (the game's blast); called once, as it bursts.
  std::function<void(engine::Component& prop)> blast;
};

class ExplosiveBarrel : public engine::Component {
 public:
  bool explode = false;  // set by a bullet
  Burst burst;
  bool exploded() const { return done_; }

 protected:
  void update() override;

 private:
  bool done_ = false;
};

class GasTank : public engine::Component {
 public:
  bool isHit = false;         // set by a bullet
  float fuse_seconds = 1.2f;  // the hiss before it bursts [Units: s]
  Burst burst;
  bool exploded() const { return done_; }

 protected:
  void update() override;

 private:
  float hissing_ = -1.0f;  // seconds since hit; < 0 before
  bool done_ = false;
};

// Shows the burst and removes `prop_owner`'s object after the flash has faded.
void burst_now(engine::Component& prop_owner, const Burst& burst);

}  // namespace props
