// The shapes made in code: a lathe and a tube close round what they enclose, face outward and
// carry no triangles of no area.

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh.hpp"

namespace {

// The volume a closed mesh encloses: positive when its triangles face outward.
float enclosed_volume(const engine::Mesh& m) {
  // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of the
  // triple product. Over a closed mesh the parts outside the shape cancel, wherever the origin
  // lies. Swapping two corners of a triangle flips its sign, so inward winding gives a negative
  // sum.
  float v = 0.0f;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position;
    const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return v;
}

// Every edge, with vertices at one place taken as one, is shared by exactly two triangles.
bool watertight(const engine::Mesh& m) {
  // Positions are rounded to a ten-thousandth of a unit, so vertices doubled for their normals or
  // at a seam count as one: 0.50001 and 0.5 both become 5000.
  auto key = [&](std::uint32_t i) {
    const glm::vec3 p = glm::round(m.vertices[i].position * 1.0e4f);
    return std::make_tuple(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
  };
  std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      auto a = key(m.indices[i + e]);
      auto b = key(m.indices[i + (e + 1) % 3]);
      // Neighbouring triangles run along their common edge in opposite directions; sorting the
      // ends gives both the same map key.
      if (b < a) std::swap(a, b);
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    // A count of 1 is the border of a hole, and more than 2 means that surfaces meet along one
    // edge.
    if (count != 2) return false;
  }
  // A mesh without triangles would pass the loop unchecked, so it is turned down here.
  return !edges.empty();
}

bool has_flat_triangles(const engine::Mesh& m) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position;
    const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
    // The cross product is twice the triangle's area, near zero both for corners that coincide and
    // for three corners in a line.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-12f) return true;
  }
  return false;
}

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Meshes, ALatheWithSharpRimsClosesRoundItsCylinderAndFacesOut) {
  const auto m = engine::meshes::lathe(
      {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}}, 32, "can");
  EXPECT_TRUE(watertight(*m));
  EXPECT_FALSE(has_flat_triangles(*m)) << "the repeated rim points and the axis leave none";
  // A cylinder of radius 0.5 and height 1 holds pi * 0.25. The prism with 32 sides holds about
  // 0.6% less, which fits the 1% allowed; 24 sides would miss by 1.1%.
  EXPECT_NEAR(enclosed_volume(*m), kPi * 0.25f, kPi * 0.25f * 0.01f);
  for (const engine::Vertex& v : m->vertices) {
    if (std::abs(v.position.y) < 0.49f) {
      EXPECT_GT(glm::dot(v.normal, glm::normalize(glm::vec3(v.position.x, 0, v.position.z))), 0.99f) << "the side";
    } else if (glm::length(glm::vec2(v.position.x, v.position.z)) < 0.49f) {
      EXPECT_GT(v.normal.y * v.position.y, 0.0f) << "the caps face up and down";
    }
  }
  // The side takes 32 quads of two triangles, 64, and each cap a fan of 32, making 128. The
  // repeated rim points add none.
  EXPECT_EQ(engine::meshes::triangle_count(*m), 32u * 4u) << "a side and two caps";
}

TEST(Meshes, ATubeWithRoundedEndsIsClosedAndEnclosesAboutItsCapsule) {
  const float r = 0.1f;
  const auto m = engine::meshes::tube({{0, 0, 0}, {0, 0, 0.5f}, {0.2f, 0, 0.8f}}, {r, r, r}, 12,
                                      {.round_start = true, .round_end = true}, "bent");
  EXPECT_TRUE(watertight(*m));
  EXPECT_FALSE(has_flat_triangles(*m));
  const float length = 0.5f + std::sqrt(0.2f * 0.2f + 0.3f * 0.3f);
  const float capsule = kPi * r * r * length + 4.0f / 3.0f * kPi * r * r * r;
  // The path is about 0.86 long, so the capsule holds about 0.031. A section of 12 sides has 4.5%
  // less area than its circle; the rest of the 15% leaves room for the bend and the faceted ends.
  EXPECT_NEAR(enclosed_volume(*m), capsule, capsule * 0.15f) << "positive: it faces outward";
  for (const engine::Vertex& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST(Meshes, ATubeLeftOpenAtAnEndIsOpenThere) {
  const auto open = engine::meshes::tube({{0, 0, 0}, {0, 1, 0}}, {0.1f, 0.1f}, 8, {}, "open start");
  // Edges round an open end belong to one triangle only, which is what watertight rejects.
  EXPECT_FALSE(watertight(*open));
  const auto closed = engine::meshes::tube({{0, 0, 0}, {0, 1, 0}}, {0.1f, 0.1f}, 8, {.round_start = true, .round_end = true},
                                           "closed");
  EXPECT_GT(engine::meshes::triangle_count(*closed), engine::meshes::triangle_count(*open));
}

}  // namespace
