/*
 * Paints surface textures from noise and simple patterns instead of loading artwork.
 * surface_texture() hands out one shared record per surface with no pixels in it; its callback
 * later runs surface_pixels(), which takes a kept copy from the folder if there is a good one, and
 * otherwise generates the picture and saves it. Generation calls shade() once per pixel, and
 * shade() draws on noise lattices cached separately in each thread. The name, size and generator
 * version form the key that ties a kept copy to this code.
 */
#include "engine/render/surface_textures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/log.hpp"
#include "engine/core/startup_timings.hpp"
#include "engine/render/texture_store.hpp"

namespace engine {
namespace {

// The grounds fill most of the picture, near and far: they get the finer texture.
int size_of(Surface surface) {
  switch (surface) {
    case Surface::grass:
    case Surface::dirt:
    case Surface::sand:
    case Surface::snow:
    case Surface::concrete: return 256;
    default: return 128;
  }
}

// A lattice value in 0..1 for the integer point (x, y).
float lattice_hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, so the products are well defined and give the same
  // value on every run.
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13u)) * 1274126177u;
  h ^= h >> 16u;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The lattice of one noise grid, `period` cells a side (a power of two), made once per
// (period, seed): the pixels then only interpolate, which keeps start-up short.
struct Lattice {
  int period = 0;
  std::uint32_t seed = 0;
  std::vector<float> values;
};

const Lattice& lattice_of(int period, std::uint32_t seed) {
  // Periods 1 .. 512 by their power of two, seeds below 256: one slot each, found at once.
  constexpr int kPeriods = 10;
  constexpr std::uint32_t kSeeds = 256;
  // One cache per thread needs no lock. A returned reference lasts until the same thread asks for
  // another lattice that lands in the same slot.
  thread_local std::vector<std::unique_ptr<Lattice>> cache(kPeriods * kSeeds);
  int power = 0;
  while ((1 << power) < period && power < kPeriods - 1) ++power;
  // Period 4 with seed 11 has power 2 and lands in slot 2 * 256 + 11 = 523. Seeds 256 apart share
  // a slot, so the stored period and seed are compared before it is reused.
  std::unique_ptr<Lattice>& slot = cache[static_cast<std::size_t>(power) * kSeeds + (seed % kSeeds)];
  if (slot && slot->period == period && slot->seed == seed) return *slot;
  auto l = std::make_unique<Lattice>();
  l->period = period;
  l->seed = seed;
  l->values.resize(static_cast<std::size_t>(period * period));
  for (int y = 0; y < period; ++y) {
    for (int x = 0; x < period; ++x) {
      l->values[static_cast<std::size_t>(y * period + x)] = lattice_hash(static_cast<std::uint32_t>(x),
                                                                         static_cast<std::uint32_t>(y), seed);
    }
  }
  slot = std::move(l);
  return *slot;
}

// Smooth value noise at (u, v) in 0..1 over a `period`-cell grid (a power of two); it wraps,
// so the texture tiles.
float value_noise(float u, float v, int period, std::uint32_t seed) {
  const Lattice& l = lattice_of(period, seed);
  const float x = u * static_cast<float>(period);
  const float y = v * static_cast<float>(period);
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  // The mask does the wrapping, which is why the period must be a power of two. With period 4 and
  // u = 0.95, x is 3.8, so x0 is 3 and x1 is 4 & 3 = 0: the last cell blends back into the first.
  // Coordinates past 1 wrap the same way.
  const int mask = period - 1;
  const int x0 = static_cast<int>(fx0) & mask;
  const int y0 = static_cast<int>(fy0) & mask;
  const int x1 = (x0 + 1) & mask;
  const int y1 = (y0 + 1) & mask;
  float fx = x - fx0;
  float fy = y - fy0;
  // This easing has zero slope at both ends of a cell, so neighbouring cells join without a
  // visible crease; 0.25 becomes about 0.156.
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const float* row0 = &l.values[static_cast<std::size_t>(y0 * period)];
  const float* row1 = &l.values[static_cast<std::size_t>(y1 * period)];
  const float top = row0[x0] + (row0[x1] - row0[x0]) * fx;
  const float bottom = row1[x0] + (row1[x1] - row1[x0]) * fx;
  return top + (bottom - top) * fy;
}

// Octaves of value noise from `period` cells up, each twice as fine and half as strong: 0..1.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    // The seed moves with the octave so that each one has its own pattern. Doubling keeps the
    // period a power of two.
    sum += weight * value_noise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 17u);
    total += weight;
    weight *= 0.5f;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that lets the sum reach the full
  // 0..1 range.
  return sum / total;
}

float hash01(int a, int b, std::uint32_t seed) {
  return lattice_hash(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), seed);
}

glm::vec3 rgb(float r, float g, float b) { return {r, g, b}; }

// The colour of `surface` at (u, v) in 0..1.
glm::vec3 shade(Surface surface, float u, float v) {
  switch (surface) {
    case Surface::grass: {
      const float broad = fbm(u, v, 4, 3, 11);
      const float blades = value_noise(u, v, 128, 12);
      const float fine = value_noise(u, v, 64, 13);
      glm::vec3 c = glm::mix(rgb(0.20f, 0.31f, 0.12f), rgb(0.38f, 0.47f, 0.22f), broad);
      // Only noise above 0.62 shows: 0.72 mixes in a fifth of the dry colour, and the mix cannot
      // pass 0.76.
      c = glm::mix(c, rgb(0.50f, 0.48f, 0.25f), std::max(0.0f, fbm(u, v, 8, 2, 14) - 0.62f) * 2.0f);  // dry tufts
      return c * (0.78f + 0.35f * blades * fine + 0.1f * fine);
    }
    case Surface::dirt: {
      const float broad = fbm(u, v, 4, 4, 21);
      const float pebbles = value_noise(u, v, 64, 22);
      glm::vec3 c = glm::mix(rgb(0.30f, 0.22f, 0.15f), rgb(0.50f, 0.39f, 0.27f), broad);
      if (pebbles > 0.78f) c = glm::mix(c, rgb(0.62f, 0.58f, 0.52f), (pebbles - 0.78f) * 4.0f);
      return c * (0.85f + 0.25f * value_noise(u, v, 128, 23));
    }
    case Surface::sand: {
      const float broad = fbm(u, v, 4, 3, 31);
      // Twelve whole waves fit along v, so the ripples meet at the tile's edge; the broad noise
      // bends them and itself wraps.
      const float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + broad * 3.0f) * 6.2831853f);
      const glm::vec3 c = glm::mix(rgb(0.70f, 0.58f, 0.40f), rgb(0.86f, 0.75f, 0.55f), broad);
      return c * (0.88f + 0.08f * ripple + 0.1f * value_noise(u, v, 128, 32));
    }
    case Surface::snow: {
      const float broad = fbm(u, v, 4, 4, 41);
      const float sparkle = value_noise(u, v, 128, 42) > 0.93f ? 0.08f : 0.0f;
      const glm::vec3 c = glm::mix(rgb(0.74f, 0.79f, 0.88f), rgb(0.93f, 0.95f, 0.98f), broad);
      // Sparkle can lift a channel above 1; generate() clamps it.
      return c + sparkle;
    }
    case Surface::concrete: {
      const float broad = fbm(u, v, 4, 4, 51);
      const float speck = value_noise(u, v, 128, 52);
      glm::vec3 c = glm::mix(rgb(0.40f, 0.40f, 0.39f), rgb(0.58f, 0.57f, 0.55f), broad);
      c *= 0.9f + 0.18f * speck;
      // Slab joints: two slabs a side.
      const float jx = std::abs(std::fmod(u * 2.0f + 1.0f, 1.0f) - 0.5f);
      const float jy = std::abs(std::fmod(v * 2.0f + 1.0f, 1.0f) - 0.5f);
      // The larger distance from a slab's middle reaches 0.5 at its border. A slab is 128 pixels
      // wide, so the limit darkens one pixel on each side of a joint.
      if (std::max(jx, jy) > 0.492f) c *= 0.62f;
      const float stain = std::max(0.0f, fbm(u, v, 8, 3, 53) - 0.6f);
      return c * (1.0f - stain * 1.2f);
    }
    case Surface::brick: {
      constexpr int kRows = 8;
      constexpr int kColumns = 4;
      const float y = v * kRows;
      const int row = static_cast<int>(y);
      // Odd rows shift by half a brick. The row count must stay even, or two rows with the same
      // shift would meet where the texture repeats.
      const float x = u * kColumns + (row % 2 == 0 ? 0.0f : 0.5f);
      const int column = static_cast<int>(std::floor(x));
      const float fx = x - std::floor(x);
      const float fy = y - static_cast<float>(row);
      const float grain = value_noise(u, v, 64, 61);
      if (fx < 0.04f || fy < 0.09f) return rgb(0.55f, 0.52f, 0.47f) * (0.8f + 0.3f * grain);  // mortar
      // The remainder gives a brick cut by the texture's edge one tone on both sides: in row 1, u
      // = 0.95 falls in column 4, which becomes 0, the column of u = 0.05.
      const float tone = hash01(column % kColumns, row, 62);
      glm::vec3 c = glm::mix(rgb(0.45f, 0.18f, 0.12f), rgb(0.66f, 0.32f, 0.22f), tone);
      // Distance to the nearest side of the brick, past the mortar; the outer 0.04 is darkened as
      // a rim.
      const float edge = std::min({fx - 0.04f, 0.96f - fx + 0.04f, fy - 0.09f, 1.0f - fy});
      c *= 0.8f + 0.3f * grain + (edge < 0.04f ? -0.1f : 0.0f);
      return c;
    }
    case Surface::wood: {
      constexpr int kPlanks = 4;
      const float x = u * kPlanks;
      const int plank = static_cast<int>(x);
      const float fx = x - static_cast<float>(plank);
      // Each plank has its own seed, so the grain breaks at the gaps instead of running across the
      // boards.
      const float warp = fbm(u, v, 4, 3, 71 + static_cast<std::uint32_t>(plank));
      const float grain = 0.5f + 0.5f * std::sin((fx * 9.0f + warp * 5.0f + v * 1.5f) * 6.2831853f);
      const float tone = hash01(plank, 0, 72);
      glm::vec3 c = glm::mix(rgb(0.36f, 0.23f, 0.13f), rgb(0.58f, 0.40f, 0.24f), tone * 0.6f + grain * 0.4f);
      c *= 0.85f + 0.2f * value_noise(u, v, 128, 73);
      if (fx < 0.025f || fx > 0.975f) c *= 0.45f;  // the gap between planks
      return c;
    }
    case Surface::metal:
    case Surface::rust: {
      float brushed = 0.0f;  // smeared along u: brushed metal
      // The four samples lie one pixel apart at this texture's 128 pixels, and their average blurs
      // the noise along u only.
      for (int k = 0; k < 4; ++k) brushed += 0.25f * value_noise(u + static_cast<float>(k) / 128.0f, v, 128, 81);
      const float broad = fbm(u, v, 4, 3, 82);
      glm::vec3 c = rgb(0.50f, 0.53f, 0.56f) * (0.82f + 0.18f * brushed + 0.12f * broad);
      // Panels of a half texture, with seams and a rivet in each corner.
      const float px = std::fmod(u * 2.0f, 1.0f);
      const float py = std::fmod(v * 2.0f, 1.0f);
      if (px < 0.015f || py < 0.015f) c *= 0.5f;
      for (float cx : {0.06f, 0.94f}) {
        for (float cy : {0.06f, 0.94f}) {
          const float d = std::hypot(px - cx, py - cy);
          // The highlight fades from the rivet's centre to nothing at its radius while the
          // darkening stays constant, which leaves a darker rim.
          if (d < 0.022f) c = c * 0.7f + glm::vec3(0.25f) * (1.0f - d / 0.022f);
        }
      }
      if (surface == Surface::rust) {
        const float rust = fbm(u, v, 4, 5, 91);
        // Below 0.38 the metal stays bare, above 0.62 it is fully covered, and 0.5 gives an even
        // mix.
        const float amount = glm::smoothstep(0.38f, 0.62f, rust);
        const glm::vec3 r = glm::mix(rgb(0.36f, 0.16f, 0.07f), rgb(0.62f, 0.32f, 0.12f), value_noise(u, v, 64, 92));
        c = glm::mix(c, r, amount);
      }
      return c;
    }
    case Surface::clouds: {
      const float f = fbm(u, v, 4, 5, 101);
      // Noise of 0.28 or less is black, and from about 0.66 it is white.
      return glm::vec3(std::clamp((f - 0.28f) * 2.6f, 0.0f, 1.0f));
    }
  }
  return glm::vec3(1.0f);
}

// Bump when shade() changes: pictures kept by an older version are then made anew.
constexpr std::uint32_t kGeneratorVersion = 1;

std::vector<std::uint8_t> generate(Surface surface) {
  const startup::Timed timed("surface texture made");
  const int size = size_of(surface);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  std::uint8_t* px = rgba.data();
  const auto n = static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, px += 4) {
      // Sampling at pixel centres puts the first and last pixels half a step inside the edges, so
      // the spacing stays even across a repeat.
      const glm::vec3 c = shade(surface, (static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n);
      // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. The clamp has to come first, since
      // converting an out-of-range float to a byte is undefined.
      for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      px[3] = 255;
    }
  }
  return rgba;
}

// These names go into the storage key: renaming one makes its kept picture unfindable, and giving
// two surfaces of equal size the same name would make them share one.
const char* name_of(Surface surface) {
  switch (surface) {
    case Surface::grass: return "grass";
    case Surface::dirt: return "dirt";
    case Surface::sand: return "sand";
    case Surface::snow: return "snow";
    case Surface::concrete: return "concrete";
    case Surface::brick: return "brick";
    case Surface::wood: return "wood";
    case Surface::metal: return "metal";
    case Surface::rust: return "rust";
    case Surface::clouds: return "clouds";
  }
  return "surface";
}

}  // namespace

int surface_size(Surface surface) { return size_of(surface); }

std::uint64_t surface_key(Surface surface) {
  const int size = size_of(surface);
  return texture_store::key_of(std::string("surface/") + name_of(surface), size, size, kGeneratorVersion);
}

// An empty folder means no storage at all: the pixels are generated on each call.
std::vector<std::uint8_t> surface_pixels(Surface surface, const std::string& folder) {
  const int size = size_of(surface);
  const std::uint64_t key = surface_key(surface);
  if (!folder.empty()) {
    const startup::Timed timed("surface texture read");
    // A missing, cut short or mismatching file yields nothing here and falls through to
    // generation, whose result is then saved under the same key.
    if (auto kept = texture_store::load(folder, key, size, size)) return std::move(*kept);
  }
  std::vector<std::uint8_t> rgba = generate(surface);
  if (!folder.empty()) {
    // A folder that cannot be written costs the next start the making again, nothing more.
    if (auto saved = texture_store::save(folder, key, size, size, rgba); !saved) log::warning(saved.error().message);
  }
  return rgba;
}

TexturePtr surface_texture(Surface surface) {
  static std::mutex guard;
  // The array ends at clouds, so that must remain the highest enumerator; a surface placed after
  // it would index past the end.
  static std::array<TexturePtr, static_cast<std::size_t>(Surface::clouds) + 1> made;
  // The lock covers only the creation of the small record. The slow pixel work happens later, in
  // the callback, without holding it.
  const std::lock_guard<std::mutex> lock(guard);
  TexturePtr& t = made[static_cast<std::size_t>(surface)];
  if (!t) {
    t = std::make_shared<Texture>();
    t->width = t->height = size_of(surface);
    t->version = 1;
    // The surface is captured by value because the callback outlives this call.
    t->make_pixels = [surface](const std::string& folder) { return surface_pixels(surface, folder); };
  }
  return t;
}

}  // namespace engine
