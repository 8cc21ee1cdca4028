// Real shots from the real rigs at real creatures of the level: each bullet strikes exactly
// the zone it was aimed at, once, at every frame length.
//
// The probe aims by turning the view at the target and the bullet spawn point along the line
// from the muzzle to the target, so that it does not depend on how the rig itself aims.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/components.hpp"
#include "game/BL_RandomBot.hpp"
#include "game/BulletScript.hpp"
#include "game/CrosshairAim.hpp"
#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/creatures.hpp"
#include "game/enemyAttack.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"
#include "packages/touch_controls.hpp"

namespace {

using engine::Object;

// Records every contact a creature's zones begin with a shot.
class Struck : public engine::Component, public engine::ContactListener {
 public:
  std::vector<std::string> zones;  // the struck zone's object name, per begin
  void on_contact_begin(const engine::Collision& c) override {
    if (c.object().get<BulletScript>() != nullptr && c.own_collider != nullptr) {
      zones.push_back(c.own_collider->object().name());
    }
  }
};

enum class Aim { head, chest, belly };

const char* name_of(Aim aim) { return aim == Aim::head ? "head" : aim == Aim::chest ? "chest" : "belly"; }
// The zone each aim point lies in.
const char* zone_of(Aim aim) { return aim == Aim::head ? "Head" : "Body"; }

using test::kFrameLengths;

// The level with a weapon in hand, no waves, and the view held by the test.
struct Range : test::Level {
  Range(int weapon, double frame_seconds) : Level(0, weapon, frame_seconds) {
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    seconds(0.6);  // the player settles on the ground
    scene().find_first<touch::FirstPersonLook>()->set_enabled(false);
    direction = clear_direction();
  }

  Object& player() { return *scene().find_with_tag("Player"); }
  Object& eye() { return engine::Camera::main_of(scene())->object(); }
  Object& muzzle() { return *scene().find_first<CrosshairAim>()->spawnPoint.get(); }

  // A level direction from the eye with nothing in the way for 27 units, and floor under it.
  glm::vec3 clear_direction() {
    auto& world = engine::PhysicsWorld::in(scene());
    const glm::vec3 from = eye().position();
    for (int step = 0; step < 72; ++step) {
      const float a = glm::radians(5.0f * static_cast<float>(step));
      const glm::vec3 d(std::sin(a), 0.0f, std::cos(a));
      bool clear = true;
      for (const float height : {-1.2f, -0.6f, 0.0f, 0.3f}) {
        clear = clear && !world.ray_cast(from + glm::vec3(0, height, 0), d, 27.0f);
      }
      if (clear) return d;
    }
    ADD_FAILURE() << "no clear line of fire in the level";
    return {0, 0, 1};
  }

  // A standing creature `distance` units ahead, turned to the player, that neither walks nor
  // strikes.
  Object& creature(float distance) {
    const glm::vec3 feet = player().position() - glm::vec3(0, 0.9f, 0);
    const glm::vec3 at = feet + direction * distance;
    Object& c = scene().instantiate(game::creature_templates().walker, at, engine::look_rotation(-direction));
    c.add<Struck>();
    frames(1);
    c.get<engine::NavAgent>()->set_enabled(false);
    c.get<BL_RandomBot>()->set_enabled(false);
    c.get<enemyAttack>()->set_enabled(false);
    frames(1);
    return c;
  }

  static glm::vec3 point_of(Object& c, Aim aim) {
    if (aim == Aim::head) return c.find_child("Head")->position();
    Object& body = *c.find_child("Body");
    return body.position() + body.rotation() * glm::vec3(0, aim == Aim::chest ? 0.2f : -0.15f, 0);
  }

  // Turns the view at `target`, then the bullet spawn point along the line to it.
  void aim_at(const glm::vec3& target) {
    const glm::vec3 d = target - eye().position();
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    player().set_rotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    eye().set_local_rotation(glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
    muzzle().set_rotation(engine::look_rotation(target - muzzle().position()));
  }

  // Fires one shot at the aim point of `c` as soon as the weapon lets it, and lets it land.
  void shoot(Object& c, Aim aim) {
    const int before = gun().current_ammo();
    int waited = 0;
    while (gun().current_ammo() == before && waited < 600) {
      aim_at(point_of(c, aim));
      gunHandler::fire = true;  // a press inside the fire interval is spent: press again each frame
      frames(1);
      ++waited;
    }
    gunHandler::fire = false;
    ASSERT_LT(waited, 600) << "the weapon never fired";
    seconds(0.3);  // long enough for the slowest shot to cross 25 units
  }

  glm::vec3 direction{0, 0, 1};
};

int live_bullets(Range& r) { return static_cast<int>(r.scene().find_all<BulletScript>().size()); }

TEST(Hits, AScopedHeadShotAtFifteenUnitsRaisesHeadshotOnce) {
  for (const double frame : kFrameLengths) {
    SCOPED_TRACE(std::to_string(frame) + " s frames");
    Range r(0, frame);
    Object& c = r.creature(15.0f);
    gunHandler::zoom = true;
    r.seconds(1.0);
    ASSERT_TRUE(r.weapon().aiming());
    GamEPlaY::headshot = false;
    int banners = 0;
    bool shown = false;
    const int before = r.weapon().current_ammo();
    for (int i = 0; i < 60 && r.weapon().current_ammo() == before; ++i) {
      r.aim_at(Range::point_of(c, Aim::head));
      gunHandler::fire = true;
      r.frames(1);
    }
    gunHandler::fire = false;
    ASSERT_EQ(r.weapon().current_ammo(), before - 1);
    for (int i = 0; i < static_cast<int>(0.4 / frame); ++i) {
      const bool now = r.flow().Headshot->active_self();
      banners += now && !shown;
      shown = now;
      r.frames(1);
    }
    EXPECT_EQ(banners, 1) << "\"Headshot\" once";
    EXPECT_EQ(c.get<Struck>()->zones, (std::vector<std::string>{"Head"}));
    EXPECT_EQ(live_bullets(r), 0);
    gunHandler::zoom = false;
  }
}

TEST(Hits, BodyAndHeadShotsStrikeOnlyTheirZoneOnceAtEveryFrameLength) {
  struct Shot {
    Aim aim;
    bool scoped;
    float distance;
  };
  const Shot shots[] = {{Aim::chest, false, 6.0f},
                        {Aim::belly, false, 9.0f},
                        {Aim::chest, true, 15.0f},
                        {Aim::belly, true, 20.0f},
                        {Aim::head, false, 6.0f}};
  for (const double frame : kFrameLengths) {
    Range r(0, frame);
    float share = -1.0f;
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::to_string(frame) + " s frames, " + name_of(shot.aim) + " at " + std::to_string(shot.distance));
      Object& c = r.creature(shot.distance);
      gunHandler::zoom = shot.scoped;
      r.seconds(shot.scoped ? 1.0 : 0.4);
      const int hits = game::signals::feedback::hits;
      const int headshots = game::signals::feedback::headshots;
      r.shoot(c, shot.aim);
      EXPECT_EQ(c.get<Struck>()->zones, (std::vector<std::string>{zone_of(shot.aim)}));
      EXPECT_EQ(game::signals::feedback::hits - hits, 1) << "the HUD's hit count";
      EXPECT_EQ(game::signals::feedback::headshots - headshots, shot.aim == Aim::head ? 1 : 0);
      const float left = c.get<EnemyPower>()->powerBar->fill_amount();
      if (share < 0.0f) share = 1.0f - left;
      EXPECT_FLOAT_EQ(1.0f - left, share) << "one hit's share of the health";
      r.scene().destroy(c);
      gunHandler::zoom = false;
      r.seconds(0.6);  // the banner of a head shot is over
    }
  }
}

// 21 aimed shots with every rifle (the launchers fire rockets), 4 to 25 units away, at the
// head, chest and belly; the weapons take turns at the three frame lengths.
class HitProbe : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Weapons, HitProbe, testing::Range(0, 8));

TEST_P(HitProbe, EveryAimedShotStrikesExactlyItsZone) {
  const int weapon = GetParam();
  const float distances[] = {4.0f, 7.0f, 10.0f, 13.0f, 16.0f, 20.0f, 25.0f};
  const Aim aims[] = {Aim::head, Aim::chest, Aim::belly};
  Range r(weapon, kFrameLengths[static_cast<std::size_t>(weapon) % 3]);
  int exact = 0;
  for (const float distance : distances) {
    for (const Aim aim : aims) {
      SCOPED_TRACE("weapon " + std::to_string(weapon) + ", " + name_of(aim) + " at " + std::to_string(distance));
      Object& c = r.creature(distance);
      r.shoot(c, aim);
      const std::vector<std::string> zones = c.get<Struck>()->zones;
      EXPECT_EQ(zones, (std::vector<std::string>{zone_of(aim)}));
      exact += zones == std::vector<std::string>{zone_of(aim)};
      r.scene().destroy(c);
      r.frames(1);
    }
  }
  EXPECT_EQ(exact, 21) << "weapon " << weapon;
}

}  // namespace
