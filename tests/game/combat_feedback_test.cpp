// The fight's feedback on the HUD: hit markers, the hurt edge toward the striker, the kill and
// hurt sounds, the camera kick, and the result screens' words, stats and stars.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/components.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/CombatFeedback.hpp"
#include "game/HudReadout.hpp"
#include "game/ResultPanel.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "game/content/creatures.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"

namespace {

using engine::Object;
using feedback = game::signals::feedback;

struct Fight : test::Level {
  explicit Fight(int level = 0) : Level(level) {
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;  // the test brings its own creatures
    seconds(0.5);
  }
  Object& player() { return *scene().find_with_tag("Player"); }
  CombatFeedback& hud() { return *scene().find_first<CombatFeedback>(); }
  Object& spawn(glm::vec3 at) {
    Object& c = scene().instantiate(game::creature_templates().walker, at, engine::look_rotation(player().position() - at));
    frames(1);
    return c;
  }
  bool shown(const char* name) { return scene().find_object(name)->active_in_hierarchy(); }
};

TEST(CombatFeedback, TheHurtEdgeFacesTheStriker) {
  using E = CombatFeedback::Edge;
  struct Case {
    float to_x, to_z;  // seen from (0,0), looking along +z
    E edge;
  } const cases[] = {{0, 2, E::kFront},    {0, -2, E::kBack}, {2, 0.5f, E::kRight},
                     {-2, 0.5f, E::kLeft}, {1, 3, E::kFront}, {-3, -1, E::kLeft}};
  for (const Case& c : cases) {
    EXPECT_EQ(CombatFeedback::edge_toward(0, 0, 0, 1, c.to_x, c.to_z), c.edge) << c.to_x << "," << c.to_z;
  }
  // Looking along +x, a creature at +z stands on the left.
  EXPECT_EQ(CombatFeedback::edge_toward(0, 0, 1, 0, 0, 2), E::kLeft);
}

TEST(CombatFeedback, EveryStrikeShowsTheHurtEdgeAndPlaysTheHurtSound) {
  struct Case {
    float ahead, right;
    const char* edge;
  } const cases[] = {{1.8f, 0, "HurtFront"}, {-1.8f, 0, "HurtBack"}, {0, 1.8f, "HurtRight"}, {0, -1.8f, "HurtLeft"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    Fight f;
    const glm::vec3 p = f.player().position();
    const glm::vec3 fw = f.player().forward();
    const glm::vec3 right(fw.z, 0, -fw.x);
    const int strikes_before = feedback::strikes;
    const int sounds_before = f.plays_of("hurt");
    f.spawn({p.x + fw.x * c.ahead + right.x * c.right, 0, p.z + fw.z * c.ahead + right.z * c.right});
    int showings = 0;
    bool was = false;
    int damage_overlay_frames = 0;
    for (int i = 0; i < 175; ++i) {  // 3.5 s: a strike at once, then about one a second
      f.frames(1);
      const bool now = f.shown(c.edge);
      showings += now && !was;
      was = now;
      damage_overlay_frames += f.shown("DamageScreen");
      for (const char* other : {"HurtFront", "HurtBack", "HurtLeft", "HurtRight"}) {
        if (std::string(other) != c.edge) {
          EXPECT_FALSE(f.shown(other)) << other;
        }
      }
    }
    const int strikes = feedback::strikes - strikes_before;
    EXPECT_GE(strikes, 3);
    EXPECT_EQ(showings, strikes) << "one showing of the edge for each strike";
    EXPECT_EQ(f.plays_of("hurt") - sounds_before, strikes) << "and one hurt sound";
    // The damage overlay keeps its own rule: raised in every attacking frame, each raise
    // schedules a hide 0.25 s on that no later raise extends, so after its first 0.25 s a
    // hide runs in every frame after the show and a steady attacker shows it only once.
    EXPECT_LE(damage_overlay_frames, 20);
  }
}

// The arrow by the screen's edge points at the creature that struck, on the side it stands,
// and follows as the player turns; the vignette shows with it; once the player is down, the
// hurt cue is gone at once and a further strike shows none.
TEST(CombatFeedback, TheHurtArrowPointsAtTheStrikerAndGoesWhenThePlayerIsDown) {
  struct Case {
    float ahead, right, bearing;
  } const cases[] = {{1.8f, 0, 0}, {0, 1.8f, 90}, {-1.8f, 0, 180}, {0, -1.8f, -90}, {1.3f, 1.3f, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bearing);
    Fight f;
    const glm::vec3 p = f.player().position();
    const glm::vec3 fw = f.player().forward();
    const glm::vec3 right(fw.z, 0, -fw.x);
    const int strikes = feedback::strikes;
    f.spawn({p.x + fw.x * c.ahead + right.x * c.right, 0, p.z + fw.z * c.ahead + right.z * c.right});
    for (int i = 0; i < 100 && feedback::strikes == strikes; ++i) f.frames(1);
    ASSERT_NE(feedback::strikes, strikes);
    f.frames(1);  // the HUD sees it in the frame after, if the strike came after its update
    CombatFeedback& hud = f.hud();
    ASSERT_TRUE(hud.arrow_shown());
    EXPECT_TRUE(f.shown("HurtArrow"));
    EXPECT_TRUE(f.shown("HurtVignette"));
    const float off = std::remainder(hud.arrow_bearing() - c.bearing, 360.0f);
    EXPECT_LT(std::abs(off), 12.0f) << hud.arrow_bearing();
    const glm::vec2 at = f.scene().find_object("HurtArrow")->get<engine::RectTransform>()->anchored_position;
    if (c.right != 0) {
      EXPECT_GT(at.x * c.right, 0.0f) << "on the striker's side";
    }
    if (c.ahead != 0) {
      EXPECT_LT(at.y * c.ahead, 0.0f) << "up for ahead, down for behind";
    }
    jumpScript::die = true;
    f.frames(1);
    EXPECT_FALSE(hud.arrow_shown());
    for (const char* cue : {"HurtArrow", "HurtVignette", "HurtFront", "HurtBack", "HurtLeft", "HurtRight"}) {
      EXPECT_FALSE(f.shown(cue)) << cue;
    }
    ++feedback::strikes;  // a blow that lands as he falls
    f.frames(1);
    EXPECT_FALSE(f.shown("HurtArrow"));
  }
}

// A headshot opens a ring round the crosshair with its marker, which then fades.
TEST(CombatFeedback, AHeadshotOpensARingRoundTheCrosshair) {
  Fight f;
  ++feedback::hits;
  ++feedback::headshots;
  f.frames(1);
  ASSERT_TRUE(f.shown("HeadshotMarker"));
  engine::Object& ring = *f.scene().find_object("HeadshotMarker")->find_child("Ring");
  EXPECT_TRUE(ring.active_in_hierarchy());
  const float first = ring.get<engine::RectTransform>()->size.x;
  f.frames(5);
  EXPECT_GT(ring.get<engine::RectTransform>()->size.x, first + 10.0f) << "it opens out";
  EXPECT_LT(ring.get<engine::Image>()->color.a, 0.9f) << "and fades";
}

TEST(CombatFeedback, HitMarkersForAHitAHeadshotAndAKill) {
  Fight f;
  CombatFeedback& hud = f.hud();
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kMarkerCount);
  ++feedback::hits;
  f.frames(1);
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kHitMarker);
  EXPECT_TRUE(f.shown("HitMarker"));
  f.seconds(0.3);
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kMarkerCount) << "gone again";
  EXPECT_FALSE(f.shown("HitMarker"));
  ++feedback::hits;
  ++feedback::headshots;
  f.frames(1);
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kHeadshotMarker);
  EXPECT_TRUE(f.shown("HeadshotMarker"));
  EXPECT_FALSE(f.shown("HitMarker"));
  const int clicks = f.plays_of("kill");
  ++feedback::kills;  // the kill lands a frame after the hit that caused it
  f.frames(1);
  EXPECT_EQ(hud.shown_marker(), CombatFeedback::kKillMarker);
  EXPECT_TRUE(f.shown("KillMarker"));
  EXPECT_FALSE(f.shown("HeadshotMarker"));
  EXPECT_EQ(f.plays_of("kill") - clicks, 1) << "the kill sound";
  EXPECT_FALSE(GamEPlaY::headshot) << "the headshot banner's own signal is left to the level flow";
}

TEST(CombatFeedback, AShotKicksTheCameraUpBriefly) {
  Fight f;
  engine::Object* eye = nullptr;
  for (engine::Camera* c : f.scene().find_all<engine::Camera>()) {
    if (c->main) eye = &c->object();
  }
  ASSERT_NE(eye, nullptr);
  const glm::vec3 before = eye->forward();
  ++feedback::shots;
  f.frames(1);
  const glm::vec3 kicked = eye->forward();
  EXPECT_GT(kicked.y, before.y + 0.01f) << "the view tips up";
  f.seconds(0.3);
  EXPECT_NEAR(eye->forward().y, before.y, 1e-4f) << "and comes back without drifting";
}

TEST(CombatFeedback, TheWeaponCountsItsShots) {
  Fight f;
  const int shots = feedback::shots;
  f.handlers().shootIn();
  f.frames(1);
  f.handlers().shootUp();
  EXPECT_EQ(feedback::shots - shots, 1);
}

TEST(HudReadout, KillsLeftAndTheSpeedOnlyWhenItIsNotOne) {
  Fight f;
  EXPECT_FALSE(f.shown("TimeScale")) << "at normal speed";
  f.t.engine.clock().set_time_scale(0.5);
  f.frames(1);
  EXPECT_TRUE(f.shown("TimeScale"));
  f.t.engine.clock().set_time_scale(1.0);
  f.frames(1);
  EXPECT_FALSE(f.shown("TimeScale"));
  Cleared& counter = f.counter();
  const int target = counter.finalcount;
  auto text = [&] { return f.scene().find_object("KillsLeft")->find_child("Label")->get<engine::Text>()->text; };
  EXPECT_EQ(text(), std::to_string(target) + " KILLS LEFT");
  counter.count = 1;
  f.frames(1);
  EXPECT_EQ(text(), std::to_string(target - 1) + " KILLS LEFT");
  counter.count = target;
  f.frames(2);
  EXPECT_EQ(text(), "0 KILLS LEFT") << "not the target the counter stepped to";
}

TEST(ResultScreens, ALossReadsYouDiedWithTheStatsAndNoWeapon) {
  Fight f;
  feedback::shots += 4;
  feedback::hits += 3;
  feedback::headshots += 1;
  f.counter().count = 2;
  f.seconds(1.0);
  f.power().set_fill_amount(0.0f);
  f.frames(1);
  ASSERT_EQ(f.shown_screen(), GamEPlaY::kInterludeScreen);
  f.frames(1);
  EXPECT_EQ(f.scene().find_object("InterludeScreen")->find_child("Text/Label")->get<engine::Text>()->text,
            ResultPanel::kLossText);
  for (engine::Camera* c : f.scene().find_all<engine::Camera>()) {
    if (!c->main) {
      EXPECT_FALSE(c->enabled()) << "the weapon's camera draws nothing under the panels";
    }
  }
  f.seconds(4.1);
  ASSERT_EQ(f.shown_screen(), GamEPlaY::kFailedScreen);
  engine::Object& panel = *f.scene().find_object("FailedScreen")->find_child("Panel");
  auto stat = [&](const char* name) {
    return panel.find_child(std::string("Stat") + name)->find_child("Value/Label")->get<engine::Text>()->text;
  };
  EXPECT_EQ(stat("KILLS"), "2");
  EXPECT_EQ(stat("HEADSHOTS"), "1");
  EXPECT_EQ(stat("ACCURACY"), "75%");
  EXPECT_EQ(stat("TIME"), "0:01");
  EXPECT_EQ(panel.find_child("Title/Label")->get<engine::Text>()->text, "YOU DIED");
}

TEST(ResultScreens, AClearReadsLevelClearedWithItsStars) {
  struct Case {
    int shots, hits;
    float power;
    int stars;
  } const cases[] = {{10, 8, 0.9f, 3}, {10, 2, 0.9f, 2}, {10, 8, 0.3f, 2}, {10, 1, 0.2f, 1}, {0, 0, 1.0f, 2}};
  for (const Case& c : cases) {
    Fight f;
    feedback::shots += c.shots;
    feedback::hits += c.hits;
    f.power().set_fill_amount(c.power);
    f.frames(1);
    f.counter().count = f.counter().finalcount;
    f.frames(2);
    ASSERT_EQ(f.shown_screen(), GamEPlaY::kInterludeScreen);
    EXPECT_EQ(f.scene().find_object("InterludeScreen")->find_child("Text/Label")->get<engine::Text>()->text,
              ResultPanel::kClearText);
    f.seconds(4.6);
    ASSERT_EQ(f.shown_screen(), GamEPlaY::kClearedScreen);
    EXPECT_EQ(f.scene().find_first<ResultPanel>()->stars_shown(), c.stars) << c.shots << " " << c.hits << " " << c.power;
  }
}

// The earned stars fill in gold one after the other as the cleared panel opens; the others
// stay dark slots.
TEST(ResultScreens, TheEarnedStarsFillOneByOne) {
  Fight f;
  feedback::shots += 10;
  feedback::hits += 2;  // two stars: the clear and the power left, not the accuracy
  f.frames(1);
  f.counter().count = f.counter().finalcount;
  f.seconds(4.5);
  for (int i = 0; i < 200 && f.shown_screen() != GamEPlaY::kClearedScreen; ++i) f.frames(1);
  ASSERT_EQ(f.shown_screen(), GamEPlaY::kClearedScreen);
  ResultPanel& panel = *f.scene().find_first<ResultPanel>();
  ASSERT_EQ(panel.stars_shown(), 2);
  const auto fill = [&](int i) { return panel.stars[static_cast<std::size_t>(i)]->fill_amount(); };
  EXPECT_EQ(fill(0), 0.0f) << "the panel opens on empty slots";
  std::vector<double> full_at(3, -1.0);
  for (double t = 0.0; t < 2.0; t += test::kFrame) {
    f.frames(1);
    for (int i = 0; i < 3; ++i) {
      if (full_at[static_cast<std::size_t>(i)] < 0.0 && fill(i) >= 1.0f) full_at[static_cast<std::size_t>(i)] = t;
    }
    EXPECT_LE(fill(1), fill(0)) << "in their turn";
  }
  EXPECT_GT(full_at[0], 0.0);
  EXPECT_GT(full_at[1], full_at[0] + 0.2) << "one after the other";
  EXPECT_EQ(fill(2), 0.0f) << "an unearned star stays a dark slot";
  EXPECT_NE(panel.stars[0]->texture, nullptr) << "a star's shape, not a disc";
}

}  // namespace

namespace {

// The first creature reaches a player who stands at the start of level 0: the time of the
// first strike, or a negative number if none came within `limit` seconds.
double first_contact(int level, double limit, float* closest = nullptr) {
  test::Level l(level);
  const int before = feedback::strikes;
  float near = 1e9f;
  for (double t = 0; t < limit; t += test::kFrame) {
    l.frames(1);
    const glm::vec3 p = l.scene().find_with_tag("Player")->position();
    for (enemyAttack* a : l.scene().find_all<enemyAttack>()) {
      near = std::min(near,
                      glm::distance(glm::vec2(a->object().position().x, a->object().position().z), glm::vec2(p.x, p.z)));
    }
    if (feedback::strikes != before) {
      if (closest != nullptr) *closest = near;
      return t;
    }
  }
  if (closest != nullptr) *closest = near;
  return -1.0;
}

TEST(Creatures, OnLevelZeroTheFirstCreatureReachesAPlayerStandingAtTheStartWithinTwentySeconds) {
  float closest = 0;
  const double t = first_contact(0, 40.0, &closest);
  std::printf("level 0: first strike after %.2f s, closest %.1f\n", t, closest);
  EXPECT_GE(t, 0.0) << "no strike in 40 s";
  EXPECT_LE(t, 20.0);
}

// Creatures that come at a standing player strike from where they halt and, once the player
// is down and they walk on to where the player stood, halt there too.
TEST(Creatures, ACreatureStopsAtStrikingDistanceNotInTheCamera) {
  test::Level l(0);
  float closest = 1e9f;
  for (int i = 0; i < 1500; ++i) {  // 30 s of the level with the player standing: lost at about 12 s
    l.frames(1);
    const glm::vec3 p = l.scene().find_with_tag("Player")->position();
    for (enemyAttack* a : l.scene().find_all<enemyAttack>()) {
      const glm::vec3 c = a->object().position();
      closest = std::min(closest, glm::distance(glm::vec2(c.x, c.z), glm::vec2(p.x, p.z)));
    }
  }
  std::printf("closest approach %.2f\n", closest);
  EXPECT_TRUE(jumpScript::die) << "the level was lost on the way";
  EXPECT_GT(closest, 2.0f);
}

}  // namespace

namespace {

// Before the first wave the wave counter says GET READY, not "WAVE 0/2"; the count itself
// still reads 0/2 (the spawner's text), and the counter shows it from the first wave on.
TEST(HudReadout, TheWaveCounterSaysGetReadyUntilTheFirstWave) {
  test::Level l(0);
  l.frames(2);
  engine::Object& counter = *l.scene().find_object("WaveCounter");
  const auto shown = [&](const char* part) { return counter.find_child(part)->active_in_hierarchy(); };
  EXPECT_TRUE(shown("Waiting"));
  EXPECT_FALSE(shown("Name"));
  EXPECT_FALSE(shown("Value"));
  EXPECT_EQ(counter.find_child("Value/Label")->get<engine::Text>()->text, "0/2");
  WaveEnemyss& spawner = *l.scene().find_first<WaveEnemyss>();
  for (int i = 0; i < 500 && spawner.waveIndex == 0; ++i) l.frames(1);
  ASSERT_EQ(spawner.waveIndex, 1);
  l.frames(1);
  EXPECT_FALSE(shown("Waiting"));
  EXPECT_TRUE(shown("Name"));
  EXPECT_TRUE(shown("Value"));
  EXPECT_EQ(counter.find_child("Value/Label")->get<engine::Text>()->text, "1/2");
}

}  // namespace
