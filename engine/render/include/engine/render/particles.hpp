#pragma once
// A particle system: emit(N) sends N billboards out along its object's forward in a cone;
// they fly, fade and shrink over their lifetime, simulated on the CPU in game time.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/render/components.hpp"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  float lifetime = 0.25f;        // [Units: s]
  float lifetime_jitter = 0.1f;  // fraction of lifetime added or removed at random
  float speed = 3.0f;            // [Units: wu/s]
  float speed_jitter = 0.5f;     // fraction
  float spread = 0.35f;          // cone half-width as a fraction of the forward direction
  float size = 0.12f;            // at birth [Units: wu]
  float end_size = 0.02f;        // at death
  glm::vec4 color{1.0f, 0.85f, 0.45f, 1.0f};
  glm::vec4 end_color{1.0f, 0.35f, 0.05f, 0.0f};
  float gravity = 0.0f;  // [Units: wu/s^2, downwards]
  bool additive = true;  // glows (flashes, sparks); off for smoke and blood
  std::uint32_t layer = kLayerWorld;
  std::size_t max_particles = 512;

  // Emits `count` particles now, from the object's position. [Limit: >= 0]
  void emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void awake() override;
  void late_update() override;
  void on_destroy() override;
  void on_scene_handover(Scene& previous) override;

 private:
  std::vector<Particle> particles_;
  Random random_{0x9a871c1e5ULL};  // its own source: effects never change the game's draws
};

}  // namespace engine
