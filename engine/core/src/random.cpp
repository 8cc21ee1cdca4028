#include "engine/core/random.hpp"

#include <utility>

namespace engine {

// PCG32 (XSH RR): small, fast and statistically sound for a game.
void Random::reseed(std::uint64_t seed) {
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  next_u32();
  state_ += seed;
  next_u32();
}

std::uint32_t Random::next_u32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range_int(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased without a division in the common case.
  std::uint64_t product = static_cast<std::uint64_t>(next_u32()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(next_u32()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32u));
}

float Random::range_float(float min, float max) {
  if (max < min) std::swap(min, max);
  // 24 random bits over 2^24 - 1 steps, so that both 0 and 1 can come out exactly.
  const float unit = static_cast<float>(next_u32() >> 8u) / static_cast<float>((1u << 24u) - 1u);
  const float value = min + (max - min) * unit;
  return value > max ? max : value;
}

glm::vec3 Random::inside_unit_sphere() {
  for (;;) {
    // One draw a statement, z first: the order of the draws is fixed on every compiler.
    const float z = range_float(-1.0f, 1.0f);
    const float y = range_float(-1.0f, 1.0f);
    const float x = range_float(-1.0f, 1.0f);
    const glm::vec3 p(x, y, z);
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine
