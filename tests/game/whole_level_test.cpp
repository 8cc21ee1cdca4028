// Whole levels played headless at 30, 50 and 60 frames a second: one cleared by a fixture
// that kills the creatures the way a bullet would, one lost by standing still among them.

#include <gtest/gtest.h>

#include "game/EnemyPower.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/enemyAttack.hpp"
#include "game/enemycontroller.hpp"
#include "level_fixture.hpp"

namespace {

using test::Level;

// Each whole level runs at every frame length: several physics steps in one frame, or none.
class WholeLevel : public testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(FrameLengths, WholeLevel, testing::ValuesIn(test::kFrameLengths));

TEST_P(WholeLevel, ClearedByKillingEveryWavePaysAndUnlocks) {
  Level l(1, -1, GetParam());
  l.t.engine.random().reseed(11);
  const int per_second = static_cast<int>(1.0 / GetParam() + 0.5);
  int frames = 0;
  int hits = 0;
  // Every creature takes one hit a second, as a bullet would deal it, until the level clears.
  while (l.shown_screen() != GamEPlaY::kClearedScreen && frames < per_second * 120) {
    l.frames(1);
    ++frames;
    if (frames % per_second != 0) continue;
    for (EnemyPower* p : l.scene().find_all<EnemyPower>()) {
      if (p->object().get<enemycontroller>()->die) continue;
      p->enemyPowerFunction(p->bullet_power);
      ++hits;
    }
  }
  ASSERT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen) << "not cleared after " << frames << " frames";
  const auto* spawner = l.scene().find_first<WaveEnemyss>();
  EXPECT_EQ(spawner->waveIndex, spawner->Totalwave);
  EXPECT_EQ(l.counter().count, l.counter().finalcount - 1) << "the target was reached exactly";
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 100);
  EXPECT_EQ(l.t.prefs.read_int("lock2"), 1);
  // Level 1: creature power 80; a walker (40) and a runner (45) take 2 hits each; two waves of one each.
  EXPECT_EQ(hits, 2 * 2 + 2 * 2);
  EXPECT_FALSE(jumpScript::die);
}

TEST_P(WholeLevel, LostByStandingStillAmongTheCreatures) {
  Level l(0, -1, GetParam());
  l.t.engine.random().reseed(12);
  const int per_second = static_cast<int>(1.0 / GetParam() + 0.5);
  int frames = 0;
  while (l.shown_screen() != GamEPlaY::kFailedScreen && frames < per_second * 240) {
    l.frames(1);
    ++frames;
    // Shot once from afar: every creature now hunts the player, who does nothing.
    for (enemyAttack* hunt : l.scene().find_all<enemyAttack>()) hunt->bullet = true;
  }
  ASSERT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen) << "not lost after " << frames << " frames";
  EXPECT_TRUE(jumpScript::die);
  EXPECT_EQ(l.power().fill_amount(), 0.0f);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 0);
  EXPECT_EQ(l.t.prefs.read_int("lock1"), 0);
  EXPECT_EQ(l.plays_of("failed_sting"), 1);
}

}  // namespace
