#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::shared_ptr<Mesh> make(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->name = std::move(name);
  return m;
}

// A surface of revolution around Y from a profile of (radius, y) points, with normals; the
// shape is `height` tall, centred on the origin.
// Ambient occlusion of a point of a unit shape at height y (-0.5 .. 0.5): darker towards the
// base, where the shape meets the ground or its neighbours.
float base_occlusion(float y) {
  const float t = std::clamp((y + 0.5f) / 0.8f, 0.0f, 1.0f);
  return 0.62f + 0.38f * t * (2.0f - t);
}

void lathe(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
           float height = 1.0f) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(a);
    const float sn = std::sin(a);
    for (std::uint32_t r = 0; r < rows; ++r) {
      Vertex v;
      v.position = {profile[r].x * sn, profile[r].y, profile[r].x * c};
      v.normal = glm::normalize(glm::vec3(normals[r].x * sn, normals[r].y, normals[r].x * c) + glm::vec3(1e-9f));
      v.uv = {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rows - 1)};
      v.ao = base_occlusion(v.position.y / height);
      m.vertices.push_back(v);
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(s) * rows + r;
      const std::uint32_t b = a + rows;
      // Around the axis, then up the profile: their cross product points outward.
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

}  // namespace

MeshPtr box() {
  static const MeshPtr shared = [] {
    auto m = make("box");
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
      // Two axes spanning the face, so that (u x v) points along the normal.
      const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
      const glm::vec3 v = glm::cross(n, u);
      const auto base = static_cast<std::uint32_t>(m->vertices.size());
      const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const glm::vec2& c : corners) {
        const glm::vec3 at = 0.5f * n + 0.5f * c.x * u + 0.5f * c.y * v;
        m->vertices.push_back(Vertex{at, n, (c + 1.0f) * 0.5f, n.y < -0.5f ? 0.55f : base_occlusion(at.y)});
      }
      // (corner1 - corner0) x (corner2 - corner0) = u x v = n: outward.
      m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
  }();
  return shared;
}

namespace {

std::shared_ptr<Mesh> make_sphere(std::string name, int rings, int segments) {
  auto m = make(std::move(name));
  std::vector<glm::vec2> profile;
  std::vector<glm::vec2> normals;
  for (int i = 0; i <= rings; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(rings) - kPi / 2.0f;
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  lathe(*m, profile, normals, segments);
  return m;
}

std::shared_ptr<Mesh> make_capsule(std::string name, int cap_rings, int segments) {
  auto m = make(std::move(name));
  std::vector<glm::vec2> profile;
  std::vector<glm::vec2> normals;
  const auto rings = static_cast<float>(cap_rings);
  for (int i = 0; i <= cap_rings; ++i) {  // lower cap
    const float a = kPi / 2.0f * static_cast<float>(i) / rings - kPi / 2.0f;
    profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  for (int i = 0; i <= cap_rings; ++i) {  // upper cap
    const float a = kPi / 2.0f * static_cast<float>(i) / rings;
    profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  lathe(*m, profile, normals, segments, 2.0f);
  return m;
}

}  // namespace

MeshPtr sphere() {
  static const MeshPtr shared = make_sphere("sphere", 12, 20);
  return shared;
}

MeshPtr capsule() {
  static const MeshPtr shared = make_capsule("capsule", 6, 18);
  return shared;
}

MeshPtr low_sphere() {
  static const MeshPtr shared = make_sphere("low_sphere", 6, 9);
  return shared;
}

MeshPtr low_capsule() {
  static const MeshPtr shared = make_capsule("low_capsule", 3, 8);
  return shared;
}

MeshPtr cylinder() {
  static const MeshPtr shared = [] {
    auto m = make("cylinder");
    // Side, then caps (their own rows so the normals are sharp at the rim).
    lathe(*m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, 20);
    lathe(*m, {{0.5f, 0.5f}, {0.0f, 0.5f}}, {{0, 1}, {0, 1}}, 20);
    lathe(*m, {{0.0f, -0.5f}, {0.5f, -0.5f}}, {{0, -1}, {0, -1}}, 20);
    return m;
  }();
  return shared;
}

MeshPtr revolve(std::string name, const std::vector<glm::vec2>& profile, int segments) {
  auto m = make(std::move(name));
  if (profile.size() < 2 || segments < 3) return m;
  // Each point's normal is the mean of the outward normals of the two profile edges at it.
  auto edge_normal = [&](std::size_t i) {
    const glm::vec2 d = profile[i + 1] - profile[i];
    const float length = glm::length(d);
    return length > 0.0f ? glm::vec2(d.y, -d.x) / length : glm::vec2(1.0f, 0.0f);
  };
  std::vector<glm::vec2> normals;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    glm::vec2 n(0.0f);
    if (i > 0) n += edge_normal(i - 1);
    if (i + 1 < profile.size()) n += edge_normal(i);
    normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec2(1.0f, 0.0f));
  }
  float low = profile.front().y;
  float high = profile.front().y;
  for (const glm::vec2& p : profile) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  lathe(*m, profile, normals, segments, std::max(high - low, 1e-3f));
  return m;
}

MeshPtr plane() {
  static const MeshPtr shared = [] {
    auto m = make("plane");
    m->vertices = {{{-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0}},
                   {{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0}},
                   {{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1}},
                   {{-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1}}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
  }();
  return shared;
}

MeshPtr merge(const std::vector<std::pair<MeshPtr, glm::mat4>>& parts, std::string name) {
  auto m = make(std::move(name));
  for (const auto& [part, transform] : parts) {
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : part->vertices) {
      v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
      v.normal = glm::normalize(normal_matrix * v.normal);
      m->vertices.push_back(v);
    }
    for (std::uint32_t i : part->indices) m->indices.push_back(base + i);
  }
  return m;
}

}  // namespace engine::meshes
