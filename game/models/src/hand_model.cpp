#include "game/models/hand_model.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace game {
namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// The frame round the bar: `along` the bar, `palm` toward the palm's side, `wrap` the way the
// fingers close (a right hand and a left hand close opposite ways).
struct BarFrame {
  glm::vec3 along;
  glm::vec3 palm;
  glm::vec3 wrap;
  // A point `radius` from the axis, `angle_degrees` round from the palm toward the fingers,
  // `height` along the bar.
  glm::vec3 at(float angle_degrees, float radius, float height) const {
    const float a = angle_degrees * kDegrees;
    return along * height + radius * (std::cos(a) * palm + std::sin(a) * wrap);
  }
};

// The angle a segment of `length` spans as a chord of a circle of `radius` [Units: degrees].
float chord_degrees(float length, float radius) {
  return 2.0f * std::asin(std::min(0.95f, length / (2.0f * radius))) / kDegrees;
}

struct Finger {
  float height;      // along the bar, from the middle of the hand
  float radius;      // thickness
  float lengths[3];  // the three bones, knuckle outward
};

}  // namespace

HandMeshes hand_meshes(const HandGrip& grip) {
  const float s = grip.size;
  BarFrame f;
  f.along = glm::normalize(grip.axis);
  f.palm = glm::normalize(grip.palm - f.along * glm::dot(grip.palm, f.along));
  f.wrap = grip.side * glm::cross(f.palm, f.along);
  const float bar = grip.bar_radius;
  const float palm_thickness = 0.03f * s;
  std::vector<std::pair<engine::MeshPtr, glm::mat4>> glove;
  const glm::mat4 same(1.0f);

  // The four fingers, index first: each from its knuckle over the bar's far side. The index
  // may instead reach forward, straight, to lie on a trigger.
  const Finger fingers[] = {{0.036f * s, 0.0105f * s, {0.045f * s, 0.028f * s, 0.022f * s}},
                            {0.012f * s, 0.011f * s, {0.048f * s, 0.031f * s, 0.024f * s}},
                            {-0.012f * s, 0.0105f * s, {0.045f * s, 0.029f * s, 0.022f * s}},
                            {-0.035f * s, 0.0092f * s, {0.036f * s, 0.023f * s, 0.019f * s}}};
  constexpr float kKnuckleAngle = 58.0f;
  for (std::size_t i = 0; i < std::size(fingers); ++i) {
    const Finger& finger = fingers[i];
    const float round = bar + finger.radius;
    const glm::vec3 knuckle = f.at(kKnuckleAngle, bar + palm_thickness * 0.9f, finger.height);
    std::vector<glm::vec3> points = {knuckle};
    float angle = kKnuckleAngle + 10.0f;
    for (float bone : finger.lengths) {
      angle += chord_degrees(bone, round) * grip.closed;
      points.push_back(f.at(angle, round, finger.height));
    }
    if (i == 0 && grip.trigger_finger > 0.0f) {
      // Straight from the knuckle along the wrap direction there, the tip bent in a little.
      const float a = kKnuckleAngle * kDegrees;
      const glm::vec3 ahead = -std::sin(a) * f.palm + std::cos(a) * f.wrap;
      const glm::vec3 inward = -(std::cos(a) * f.palm + std::sin(a) * f.wrap);
      glm::vec3 straight = knuckle;
      for (std::size_t b = 0; b < 3; ++b) {
        straight += (ahead * (b < 2 ? 1.0f : 0.5f) + inward * (b < 2 ? 0.12f : 0.85f)) * finger.lengths[b];
        points[b + 1] = glm::mix(points[b + 1], straight, grip.trigger_finger);
      }
    }
    std::vector<float> radii(points.size(), finger.radius);
    radii.back() = finger.radius * 0.92f;
    glove.emplace_back(engine::meshes::tube(points, radii, 6, {.round_start = false, .round_end = true}, "finger"), same);
  }

  // The thumb closes the other way round, above the index.
  {
    const float radius = 0.0125f * s;
    const float round = bar + radius;
    const float height = 0.05f * s;
    std::vector<glm::vec3> points = {f.at(-25.0f, bar + palm_thickness * 1.3f, 0.02f * s)};
    float angle = -40.0f;
    for (float bone : {0.04f * s, 0.032f * s}) {
      angle -= chord_degrees(bone, round) * grip.closed;
      points.push_back(f.at(angle, round, height));
    }
    glove.emplace_back(engine::meshes::tube(points, {radius * 1.2f, radius, radius * 0.95f}, 6,
                                            {.round_start = true, .round_end = true}, "thumb"),
                       same);
  }

  // The palm: a flattened round body from the knuckles back to the wrist, lying on the bar.
  const glm::vec3 knuckles = f.at(kKnuckleAngle, bar + palm_thickness * 0.55f, 0.0f);
  const glm::vec3 wrist = f.palm * (bar + palm_thickness * 0.8f) - f.wrap * (0.07f * s);
  {
    const glm::vec3 length = knuckles - wrist;
    const glm::vec3 x = glm::normalize(length);
    const glm::vec3 y = glm::normalize(f.along - x * glm::dot(f.along, x));
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * (glm::length(length) * 1.12f), 0.0f);
    m[1] = glm::vec4(y * (0.1f * s), 0.0f);
    m[2] = glm::vec4(z * palm_thickness, 0.0f);
    m[3] = glm::vec4((knuckles + wrist) * 0.5f, 1.0f);
    glove.emplace_back(engine::meshes::low_sphere(), m);
    // The padded guard over the knuckles on the back of the glove.
    const glm::vec3 back = f.at(kKnuckleAngle - 8.0f, bar + palm_thickness * 1.35f, 0.0f);
    glm::mat4 pad(1.0f);
    pad[0] = glm::vec4(x * (0.035f * s), 0.0f);
    pad[1] = glm::vec4(y * (0.088f * s), 0.0f);
    pad[2] = glm::vec4(z * (palm_thickness * 0.55f), 0.0f);
    pad[3] = glm::vec4(back, 1.0f);
    glove.emplace_back(engine::meshes::box(), pad);
  }

  // The glove's cuff round the wrist, then the sleeve over the forearm.
  const glm::vec3 elbow = glm::normalize(grip.elbow);
  const glm::vec3 cuff_end = wrist + elbow * (0.06f * s);
  glove.emplace_back(engine::meshes::tube({wrist + elbow * (0.005f * s), cuff_end}, {0.03f * s, 0.034f * s}, 8,
                                          {.round_start = true, .round_end = false}, "cuff"),
                     same);
  const glm::vec3 sleeve_start = wrist + elbow * (0.05f * s);
  const engine::MeshPtr sleeve = engine::meshes::tube(
      {sleeve_start, sleeve_start + elbow * (grip.forearm_length * 0.45f), sleeve_start + elbow * grip.forearm_length},
      {0.033f * s, 0.038f * s, 0.045f * s}, 10, {.round_start = true, .round_end = false}, "sleeve");
  return {engine::meshes::merge(glove, "glove"), sleeve};
}

}  // namespace game
