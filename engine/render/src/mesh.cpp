#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cassert>
#include <iterator>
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
  // The ramp reaches full brightness at y = 0.3 and flattens as it gets there. The base gives
  // 0.62, and y = 0 gives t = 0.625 and about 0.95.
  const float t = std::clamp((y + 0.5f) / 0.8f, 0.0f, 1.0f);
  return 0.62f + 0.38f * t * (2.0f - t);
}

// Appends to the mesh, so several sweeps can build one shape. Both lists need the same length and
// at least two rows, since v divides by rows - 1. Profile order decides which way the triangles
// face. The height only rescales y for the occlusion and does not stretch the geometry.
void lathe(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments,
           float height = 1.0f) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  // The last column repeats the first one's position so that u can end at 1; sharing vertices
  // would squeeze the whole texture backwards into the final segment.
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(a);
    const float sn = std::sin(a);
    for (std::uint32_t r = 0; r < rows; ++r) {
      Vertex v;
      v.position = {profile[r].x * sn, profile[r].y, profile[r].x * c};
      // The tiny offset keeps the length above zero if a profile supplies a zero normal.
      v.normal = glm::normalize(glm::vec3(normals[r].x * sn, normals[r].y, normals[r].x * c) + glm::vec3(1e-9f));
      v.uv = {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rows - 1)};
      v.ao = base_occlusion(v.position.y / height);
      m.vertices.push_back(v);
    }
  }
  for (int s = 0; s < segments; ++s) {
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
      // Vertices are stored column by column, so adding rows moves to the same profile point one
      // segment further round.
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
  static const MeshPtr shared = make_sphere("sphere", 12, 20,
                                            {make_sphere("sphere_lod1", 8, 12), make_sphere("sphere_lod2", 5, 8)});
  return shared;
}

MeshPtr capsule() {
  static const MeshPtr shared = make_capsule("capsule", 6, 18,
                                             {make_capsule("capsule_lod1", 3, 10), make_capsule("capsule_lod2", 2, 6)});
  return shared;
}

MeshPtr low_sphere() {
  static const MeshPtr shared = make_sphere("low_sphere", 6, 9,
                                            {make_sphere("low_sphere_lod1", 4, 6), make_sphere("low_sphere_lod2", 3, 5)});
  return shared;
}

MeshPtr low_capsule() {
  static const MeshPtr shared = make_capsule(
      "low_capsule", 3, 8, {make_capsule("low_capsule_lod1", 2, 6), make_capsule("low_capsule_lod2", 1, 5)});
  return shared;
}

MeshPtr cylinder() {
  static const MeshPtr shared = make_cylinder("cylinder", 20,
                                              {make_cylinder("cylinder_lod1", 12), make_cylinder("cylinder_lod2", 7)});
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
    return finish(m);
  }();
  return shared;
}

MeshPtr lathe(const std::vector<glm::vec2>& profile, int segments, std::string name) {
  assert(profile.size() >= 2 && segments >= 3 && "a lathe needs two profile points and three segments");
  // Each point's normal is at right angles to the profile there: the mean of the edges on
  // either side, or only the one edge where the point repeats (a sharp rim).
  auto edge_normal = [](glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    return glm::length(d) > 1e-7f ? glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(0.0f);
  };
  std::vector<glm::vec2> normals;
  const std::size_t n = profile.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool repeats_before = i > 0 && glm::length(profile[i] - profile[i - 1]) < 1e-7f;
    const bool repeats_after = i + 1 < n && glm::length(profile[i + 1] - profile[i]) < 1e-7f;
    glm::vec2 sum(0.0f);
    if (i > 0 && !repeats_before) sum += edge_normal(profile[i - 1], profile[i]);
    if (i + 1 < n && !repeats_after) sum += edge_normal(profile[i], profile[i + 1]);
    normals.push_back(glm::length(sum) > 1e-7f ? glm::normalize(sum) : glm::vec2(0.0f, 1.0f));
  }
  auto m = make(std::move(name));
  lathe(*m, profile, normals, segments);
  for (Vertex& v : m->vertices) v.ao = 1.0f;  // a part of its own, not a shape standing on the ground
  // A repeated point (a sharp rim) and a point on the axis leave triangles of no area: drop them.
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    const glm::vec3 a = m->vertices[m->indices[i]].position;
    const glm::vec3 b = m->vertices[m->indices[i + 1]].position;
    const glm::vec3 c = m->vertices[m->indices[i + 2]].position;
    if (glm::length(glm::cross(b - a, c - a)) > 1e-12f)
      kept.insert(kept.end(), {m->indices[i], m->indices[i + 1], m->indices[i + 2]});
  }
  m->indices = std::move(kept);
  return m;
}

MeshPtr tube(const std::vector<glm::vec3>& points, const std::vector<float>& radii, int sides, TubeEnds ends,
             std::string name) {
  assert(points.size() >= 2 && radii.size() == points.size() && sides >= 3 &&
         "a tube needs two points, a radius for each and three sides");
  struct Ring {
    glm::vec3 centre;
    float radius;
    glm::vec3 along;  // the direction the tube runs there
  };
  std::vector<Ring> rings;
  auto along_at = [&](std::size_t i) {
    const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)] - points[i];
    const glm::vec3 behind = points[i] - points[i > 0 ? i - 1 : 0];
    return glm::normalize((glm::length(ahead) > 0.0f ? glm::normalize(ahead) : glm::vec3(0.0f)) +
                          (glm::length(behind) > 0.0f ? glm::normalize(behind) : glm::vec3(0.0f)));
  };
  // A rounded end: rings closing in over a quarter circle beyond the end point.
  constexpr float kCapAngles[] = {0.45f, 0.9f, 1.3f};
  auto cap = [&](std::size_t i, float sign, bool outward_first) {
    const glm::vec3 along = along_at(i);
    std::vector<Ring> cap_rings;
    for (float a : kCapAngles) {
      cap_rings.push_back({points[i] + along * (sign * radii[i] * std::sin(a)), radii[i] * std::cos(a), along});
    }
    if (!outward_first) std::reverse(cap_rings.begin(), cap_rings.end());
    rings.insert(rings.end(), cap_rings.begin(), cap_rings.end());
  };
  if (ends.round_start) cap(0, -1.0f, false);
  for (std::size_t i = 0; i < points.size(); ++i) rings.push_back({points[i], radii[i], along_at(i)});
  if (ends.round_end) cap(points.size() - 1, 1.0f, true);

  auto m = make(std::move(name));
  // Frames carried from ring to ring (parallel transport), so that the tube does not twist.
  glm::vec3 side = glm::abs(rings.front().along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const auto per_ring = static_cast<std::uint32_t>(sides + 1);
  for (std::size_t r = 0; r < rings.size(); ++r) {
    const Ring& ring = rings[r];
    side = glm::normalize(side - ring.along * glm::dot(side, ring.along));
    const glm::vec3 up = glm::cross(ring.along, side);
    for (int s = 0; s <= sides; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const glm::vec3 out = side * std::cos(a) + up * std::sin(a);
      Vertex v;
      v.position = ring.centre + out * ring.radius;
      // On a cap the normal leans along the tube as the rings close in.
      const bool on_start_cap = ends.round_start && r < std::size(kCapAngles);
      const bool on_end_cap = ends.round_end && r + std::size(kCapAngles) >= rings.size();
      glm::vec3 n = out;
      if (on_start_cap || on_end_cap) {
        const float end_radius = on_start_cap ? radii.front() : radii.back();
        const float c = std::clamp(ring.radius / std::max(end_radius, 1e-9f), 0.0f, 1.0f);
        n = glm::normalize(out * c + ring.along * (std::sqrt(1.0f - c * c) * (on_start_cap ? -1.0f : 1.0f)));
      }
      v.normal = n;
      v.uv = {static_cast<float>(s) / static_cast<float>(sides),
              static_cast<float>(r) / static_cast<float>(rings.size() - 1)};
      m->vertices.push_back(v);
    }
  }
  for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s) {
      const std::uint32_t a = r * per_ring + s;
      const std::uint32_t b = a + per_ring;
      // Around the tube, then along it: their cross product points outward.
      m->indices.insert(m->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
  }
  // The poles close the rounded ends.
  auto pole = [&](glm::vec3 at, glm::vec3 normal, std::uint32_t ring_start, bool at_start) {
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back(Vertex{at, normal, {0.5f, at_start ? 0.0f : 1.0f}});
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(sides); ++s) {
      const std::uint32_t a = ring_start + s;
      if (at_start) {
        m->indices.insert(m->indices.end(), {a + 1, a, centre});
      } else {
        m->indices.insert(m->indices.end(), {a, a + 1, centre});
      }
    }
  };
  if (ends.round_start) {
    const glm::vec3 along = rings.front().along;
    pole(points.front() - along * radii.front(), -along, 0, true);
  }
  if (ends.round_end) {
    const glm::vec3 along = rings.back().along;
    pole(points.back() + along * radii.back(), along, static_cast<std::uint32_t>(rings.size() - 1) * per_ring, false);
  }
  return m;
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
