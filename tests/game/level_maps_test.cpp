// The eight maps as a player meets them: every creature and every healing zone can walk to
// the start, the first view looks over open ground toward where the waves come from, the
// early levels come to blows soon and the boss levels bring their waves from afar.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/nav/navigation.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/components.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/level_scene.hpp"
#include "game/intensitae.hpp"
#include "game/playerPowerIncrese.hpp"
#include "level_fixture.hpp"

namespace {

using test::Level;

// A level whose waves wait, so that the map can be looked at as it starts.
struct Map : Level {
  explicit Map(int level) : Level(level) {
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    frames(2);  // the navigation mesh is baked before the first frame
  }
  glm::vec3 start() { return scene().find_first<intensitae>()->object().position() - glm::vec3(0, 1.0f, 0); }
  std::vector<glm::vec3> spawn_points() {
    std::vector<glm::vec3> out;
    for (const auto& p : scene().find_first<WaveEnemyss>()->spawnPoint) out.push_back(p->position());
    return out;
  }
};

glm::vec2 flat(glm::vec3 v) { return glm::normalize(glm::vec2(v.x, v.z)); }
float degrees_between(glm::vec2 a, glm::vec2 b) { return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f))); }

TEST(Maps, EverySpawnPointAndHealingZoneWalksToTheStart) {
  for (int level = 0; level < game::kLevelVariantCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Map m(level);
    const engine::NavMesh* mesh = engine::Navigation::in(m.scene()).mesh();
    ASSERT_NE(mesh, nullptr);
    const auto start = mesh->nearest_point(m.start(), 1.0f);
    ASSERT_TRUE(start) << "the start is on the mesh";
    std::vector<std::pair<std::string, glm::vec3>> places;
    for (const glm::vec3& p : m.spawn_points()) places.emplace_back("spawn point", p);
    for (playerPowerIncrese* zone : m.scene().find_all<playerPowerIncrese>()) {
      places.emplace_back("healing zone", zone->object().position() - glm::vec3(0, 1.0f, 0));
    }
    EXPECT_GE(places.size(), 8u) << "six spawn points and two healing zones";
    for (const auto& [what, at] : places) {
      SCOPED_TRACE(what + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
      const auto on_mesh = mesh->nearest_point(at, 0.5f);
      ASSERT_TRUE(on_mesh) << "inside a solid";
      const std::vector<glm::vec3> path = mesh->find_path(*on_mesh, *start);
      ASSERT_FALSE(path.empty());
      EXPECT_LT(glm::distance(path.back(), *start), 0.5f) << "the path ends short of the start";
    }
  }
}

TEST(Maps, TheFirstViewLooksOverOpenGroundTowardTheWaves) {
  constexpr float kClear = 5.0f;  // nothing closer than this in the first view [Units: wu]
  for (int level = 0; level < game::kLevelVariantCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Map m(level);
    const engine::Object& eye = engine::Camera::main_of(m.scene())->object();
    const glm::vec2 ahead = flat(eye.forward());
    // The waves come from in front: every point within 70 degrees of the view, their middle
    // within 20.
    glm::vec3 middle(0);
    for (const glm::vec3& p : m.spawn_points()) {
      EXPECT_LT(degrees_between(ahead, flat(p - m.start())), 70.0f) << p.x << ", " << p.z;
      middle += p / static_cast<float>(m.spawn_points().size());
    }
    EXPECT_LT(degrees_between(ahead, flat(middle - m.start())), 20.0f);
    // A fan of rays across the view, level and a little raised, finds nothing close.
    const auto& physics = engine::PhysicsWorld::in(m.scene());
    for (float turn = -35; turn <= 35; turn += 5) {
      for (float rise : {0.0f, 0.15f}) {
        const float r = glm::radians(turn);
        const glm::vec2 d(ahead.x * std::cos(r) + ahead.y * std::sin(r), -ahead.x * std::sin(r) + ahead.y * std::cos(r));
        const glm::vec3 dir = glm::normalize(glm::vec3(d.x, rise, d.y));
        const glm::vec3 from = eye.position() + dir * 0.8f;  // outside the player's own body
        const auto hit = physics.ray_cast(from, dir, kClear - 0.8f);
        EXPECT_FALSE(hit) << "a wall " << (hit ? hit->distance + 0.8f : 0) << " units off, " << turn
                          << " degrees aside: " << (hit ? hit->object().name() : "");
      }
    }
  }
}

TEST(Maps, EarlyLevelsStrikeAStillPlayerSoonAndBossLevelsBringTheirWavesFromAfar) {
  for (int level = 0; level < game::kLevelVariantCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level >= 4) {
      Map m(level);
      for (const glm::vec3& p : m.spawn_points()) EXPECT_GT(glm::distance(p, m.start()), 30.0f) << p.x << ", " << p.z;
      continue;
    }
    // The player stands where the level put him and does nothing; the waves find him.
    Level l(level);
    l.t.engine.random().reseed(7);
    int frames = 0;
    while (l.power().fill_amount() >= 1.0f && frames < 60 * 50) {
      l.frames(1);
      ++frames;
    }
    const double seconds = frames * test::kFrame;
    ::testing::Test::RecordProperty("first_strike_level_" + std::to_string(level), std::to_string(seconds));
    EXPECT_LT(seconds, 20.0) << "first struck after " << seconds << " s";
  }
}

}  // namespace
