/*
 * Lets props react in their own update to a flag set from outside. A target turns a little further
 * each frame until it lies flat, while barrels and tanks end in burst_now(), which builds a
 * separate object for the effects and destroys the prop. That object removes itself when its time
 * runs out.
 */
#include "packages/props.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/components.hpp"
#include "engine/render/particles.hpp"

namespace props {
namespace {

// Keeps the flash going for a moment after its prop is gone, then removes itself.
class BurstRemains : public engine::Component {
 public:
  float seconds_left = 1.5f;

 protected:
  void update() override {
    seconds_left -= static_cast<float>(engine().clock().delta_seconds());
    if (auto* light = object().get<engine::Light>()) light->intensity *= 0.9f;
    if (seconds_left <= 0.0f) scene().destroy(object());
  }
};

}  // namespace

void ShootingTarget::update() {
  if (!isHit || fallen_ >= 1.0f) return;
  // A share of the whole fall: 0.035 s of a 0.35 s fall adds 0.1. The lower limit keeps a fall
  // time of 0 from dividing by zero.
  const float step = static_cast<float>(engine().clock().delta_seconds()) / std::max(fall_seconds, 0.01f);
  fallen_ = std::min(1.0f, fallen_ + step);
  // Falls backwards about its foot.
  object().set_local_rotation(glm::angleAxis(glm::radians(-90.0f * fallen_), glm::vec3(1, 0, 0)));
}

// Does not guard against repeats; callers set `done_` first so that it runs once per prop.
void burst_now(engine::Component& prop_owner, const Burst& burst) {
  engine::Scene& scene = prop_owner.scene();
  // The flash outlives the prop: it moves to a small object of its own.
  engine::Object& remains = scene.create_object("BurstRemains");
  remains.set_position(prop_owner.object().position() + glm::vec3(0, 0.8f, 0));
  auto& fire = remains.add<engine::ParticleSystem>();
  // Only the look is copied, as the original emitter goes with the prop. Without one, the new
  // system keeps its defaults.
  if (const engine::ParticleSystem* look = burst.fire.get()) {
    fire.color = look->color;
    fire.end_color = look->end_color;
    fire.size = look->size;
    fire.end_size = look->end_size;
    fire.speed = look->speed;
    fire.spread = look->spread;
    fire.lifetime = look->lifetime;
    fire.gravity = look->gravity;
  }
  remains.set_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));  // upwards
  fire.emit(60);
  auto& light = remains.add<engine::Light>();
  light.color = {1.0f, 0.6f, 0.25f};
  light.intensity = 4.0f;
  light.range = 14.0f;
  auto& sound = remains.add<engine::AudioSource>();
  sound.clip = burst.sound ? burst.sound : engine::synth::explosion();
  sound.volume = burst.volume;
  sound.play();
  remains.add<BurstRemains>();
  // Called before the prop is destroyed, so the blast can still read its position.
  if (burst.blast) burst.blast(prop_owner);
  scene.destroy(prop_owner.object());
}

void ExplosiveBarrel::update() {
  if (!explode || done_) return;
  done_ = true;
  burst_now(*this, burst);
}

void GasTank::update() {
  if (!isHit || done_) return;
  // The negative value means not yet hit; the hiss starts from 0 and counts this frame too. A fuse
  // of 0 therefore bursts in the same update.
  if (hissing_ < 0.0f) hissing_ = 0.0f;
  hissing_ += static_cast<float>(engine().clock().delta_seconds());
  if (hissing_ >= fuse_seconds) {
    done_ = true;
    burst_now(*this, burst);
  }
}

}  // namespace props
