#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

BoundingSphere bounds_of(const Mesh& mesh) {
  if (mesh.bounds.radius >= 0.0f) return mesh.bounds;
  if (mesh.vertices.empty()) return {glm::vec3(0.0f), 0.0f};
  glm::vec3 low = mesh.vertices.front().position;
  glm::vec3 high = low;
  for (const Vertex& v : mesh.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  BoundingSphere b{(low + high) * 0.5f, 0.0f};
  for (const Vertex& v : mesh.vertices) b.radius = std::max(b.radius, glm::distance(b.centre, v.position));
  return b;
}

const MeshPtr& mesh_at_level(const MeshPtr& mesh, int level) {
  if (level <= 0 || !mesh || mesh->coarser.empty()) return mesh;
  return mesh->coarser[static_cast<std::size_t>(std::min<int>(level, static_cast<int>(mesh->coarser.size())) - 1)];
}

}  // namespace engine

namespace engine::meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::shared_ptr<Mesh> make(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->name = std::move(name);
  return m;
}

// A finished shape: its bounds measured, with its coarser copies (finest first).
MeshPtr finish(std::shared_ptr<Mesh> m, std::vector<MeshPtr> coarser = {}) {
  m->bounds = bounds_of(*m);
  // The copies are culled by these bounds: they hold the copies' corners too (with an odd
  // number of segments, a copy's corners stand where the mesh has none).
  for (const MeshPtr& copy : coarser) {
    for (const Vertex& v : copy->vertices) {
      m->bounds.radius = std::max(m->bounds.radius, glm::distance(m->bounds.centre, v.position));
    }
  }
  m->coarser = std::move(coarser);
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
    return finish(m);
  }();
  return shared;
}

namespace {

MeshPtr make_sphere(std::string name, int rings, int segments, std::vector<MeshPtr> coarser = {}) {
  auto m = make(std::move(name));
  std::vector<glm::vec2> profile;
  std::vector<glm::vec2> normals;
  for (int i = 0; i <= rings; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(rings) - kPi / 2.0f;
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  lathe(*m, profile, normals, segments);
  return finish(m, std::move(coarser));
}

MeshPtr make_capsule(std::string name, int cap_rings, int segments, std::vector<MeshPtr> coarser = {}) {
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
  return finish(m, std::move(coarser));
}

MeshPtr make_cylinder(std::string name, int segments, std::vector<MeshPtr> coarser = {}) {
  auto m = make(std::move(name));
  // Side, then caps (their own rows so the normals are sharp at the rim).
  lathe(*m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, segments);
  lathe(*m, {{0.5f, 0.5f}, {0.0f, 0.5f}}, {{0, 1}, {0, 1}}, segments);
  lathe(*m, {{0.0f, -0.5f}, {0.5f, -0.5f}}, {{0, -1}, {0, -1}}, segments);
  return finish(m, std::move(coarser));
}

}  // namespace

// The round shapes carry two coarser copies each, with fewer rings and segments: far away
// or small on screen, the difference is under a pixel or two.
MeshPtr sphere() {
  static const MeshPtr shared =
      make_sphere("sphere", 12, 20, {make_sphere("sphere_lod1", 8, 12), make_sphere("sphere_lod2", 5, 8)});
  return shared;
}

MeshPtr capsule() {
  static const MeshPtr shared =
      make_capsule("capsule", 6, 18, {make_capsule("capsule_lod1", 3, 10), make_capsule("capsule_lod2", 2, 6)});
  return shared;
}

MeshPtr low_sphere() {
  static const MeshPtr shared =
      make_sphere("low_sphere", 6, 9, {make_sphere("low_sphere_lod1", 4, 6), make_sphere("low_sphere_lod2", 3, 5)});
  return shared;
}

MeshPtr low_capsule() {
  static const MeshPtr shared = make_capsule("low_capsule", 3, 8,
                                             {make_capsule("low_capsule_lod1", 2, 6), make_capsule("low_capsule_lod2", 1, 5)});
  return shared;
}

MeshPtr cylinder() {
  static const MeshPtr shared =
      make_cylinder("cylinder", 20, {make_cylinder("cylinder_lod1", 12), make_cylinder("cylinder_lod2", 7)});
  return shared;
}

MeshPtr plane() {
  static const MeshPtr shared = [] {
    auto m = make("plane");
    m->vertices = {{{-0.5f, 0, -0.5f}, {0, 1, 0}, {0, 0}},
                   {{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 0}},
                   {{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1}},
                   {{-0.5f, 0, 0.5f}, {0, 1, 0}, {0, 1}}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return finish(m);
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
  return finish(m);
}

}  // namespace engine::meshes
