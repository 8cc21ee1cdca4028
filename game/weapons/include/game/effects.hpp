#pragma once
// What the weapon's spawned copies do on their own: impact effects puff and fade, casings fly
// out and are swept away, grenades fly, burst when their fuse runs out, and go.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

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

 protected:
  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
};
