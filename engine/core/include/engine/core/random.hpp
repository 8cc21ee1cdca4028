#pragma once
// The engine's random source: seedable, so a run can be replayed exactly. The generator and
// the range mappings are our own (not <random>'s distributions) so that the same seed gives
// the same numbers with every standard library and on every platform.

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x5EED'0F'5A'7E'11ULL;

  explicit Random(std::uint64_t seed = kDefaultSeed) { reseed(seed); }
  void reseed(std::uint64_t seed);

  // Uniform integer in [min, max): the upper bound is excluded. max <= min gives min.
  int range_int(int min, int max);
  // Uniform float in [min, max]: both bounds can come out. max < min swaps them.
  float range_float(float min, float max);
  // Uniform point inside (or on) the unit sphere.
  glm::vec3 inside_unit_sphere();

  // Raw 32 random bits.
  std::uint32_t next_u32();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 0;
};

}  // namespace engine
