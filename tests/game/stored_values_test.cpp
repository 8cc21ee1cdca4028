// Stored values are bounded where they are used: a balance at the 32-bit limit, a weapon or
// level number out of range, on the real level scene.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "game/coins.hpp"
#include "game/stored_index.hpp"
#include "level_fixture.hpp"

namespace {

using test::Level;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Collects the text of warning lines, and of no other level, for as long as it lives. The sink
// holds a pointer to this object, so it must stay where it was built; the destructor puts the
// default sink back. Where it is declared relative to a Level decides whether that level's own
// construction is listened to.
struct Warnings {
  std::vector<std::string> lines;
  Warnings() {
    engine::log::set_sink([this](const engine::LogLine& l) {
      if (l.level == engine::LogLevel::warning) lines.push_back(l.text);
    });
  }
  ~Warnings() { engine::log::reset_sink(); }
};

TEST(StoredValues, ABalanceAtTheTopStaysThereAfterAClear) {
  // A clear pays 100: from kMax - 100 the sum lands exactly on the limit, from kMax - 99 it would
  // pass it by one, and from kMax there is no room at all.
  for (std::int32_t stored : {kMax, kMax - 99, kMax - 100}) {
    Level l;
    l.t.prefs.write_int(game::keys::kGameScore, stored);
    l.counter().finalcount = 0;  // cleared in the first frame, paid 4.5 s later
    l.seconds(5);
    ASSERT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen);
    EXPECT_EQ(l.t.prefs.read_int(game::keys::kGameScore), kMax) << stored;
    EXPECT_EQ(l.flow().coinbar->text, std::to_string(kMax));
  }
}

TEST(StoredValues, ANegativeStoredBalanceSwallowsNeitherTheStartGrantNorAClear) {
  // Plain addition would let the debt eat the payment: -4999 plus the 5000 grant would leave 1,
  // and -1 plus the 100 for a clear would leave 99.
  for (std::int32_t stored : {kMin, -1, -4999}) {
    SCOPED_TRACE(stored);
    Level l;
    l.t.prefs.write_int(game::keys::kGameScore, stored);
    l.counter().finalcount = 0;  // cleared in the first frame, paid 4.5 s later
    l.seconds(5);
    ASSERT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen);
    EXPECT_EQ(l.t.prefs.read_int(game::keys::kGameScore), 100) << "the clear pays its 100 in full";
    // The clear has just left 100 in the store, so the negative balance is written again for the
    // menu to start from.
    l.t.prefs.write_int(game::keys::kGameScore, stored);
    l.t.engine.load_scene(game::kMenuSceneIndex);
    l.frames(2);
    EXPECT_EQ(l.t.prefs.read_int(game::keys::kGameScore), 5000) << "the menu's start grant in full";
  }
}

TEST(StoredValues, EveryPaymentSaturates) {
  struct Case {
    std::int32_t balance;
    std::int64_t change;
    std::int32_t after;
  };
  // The last case needs care even in 64 bits: 5 added to the largest int64 overflows before the
  // result could be cut down to kMax.
  for (const Case& c : {Case{0, 100, 100}, Case{kMax - 1, 100, kMax}, Case{kMax, 5000, kMax}, Case{1500, -1500, 0},
                        Case{100, -150, 0}, Case{kMax, -kMax, 0},
                        // a damaged store's negative balance counts as 0 before anything is added
                        Case{kMin, 100, 100}, Case{kMin, 5000, 5000}, Case{-1, 50, 50}, Case{-300, -150, 0},
                        Case{5, std::numeric_limits<std::int64_t>::max(), kMax}}) {
    EXPECT_EQ(game::coins_after(c.balance, c.change), c.after) << c.balance << " + " << c.change;
  }
  engine::MemoryPrefs prefs;
  prefs.write_int("Reward", kMax - 10);
  // Unlike coins_after, this keeps a negative value and stops at both ends of the 32-bit range:
  // kMin + 10 less 50 stays at kMin rather than becoming 0.
  game::add_saturating(prefs, "Reward", 50);
  EXPECT_EQ(prefs.read_int("Reward"), kMax);
  prefs.write_int("Reward", kMin + 10);
  game::add_saturating(prefs, "Reward", -50);
  EXPECT_EQ(prefs.read_int("Reward"), kMin);
}

TEST(StoredValues, AStoredWeaponWithoutARigEquipsWeaponZeroWithOneLogLine) {
  for (std::int32_t stored : {-1, 11, kMax, kMin}) {
    SCOPED_TRACE(stored);
    Level l;
    l.t.prefs.write_int(game::keys::kSelectWeapon, stored);
    // Listening starts after the first level is up, so the count below covers the reload and its
    // three frames, and a warning repeated per frame would fail it.
    Warnings warnings;
    l.t.engine.load_scene(game::kLevelSceneIndex);  // the level starts again with the stored number
    l.frames(3);
    EXPECT_NE(l.scene().find_object("Weapon0"), nullptr);
    EXPECT_EQ(l.scene().find_all_with_tag("Player").size(), 1u) << "a level always has its player";
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("select_Weapon"), std::string::npos) << warnings.lines[0];
    EXPECT_EQ(l.t.prefs.read_int(game::keys::kSelectWeapon), stored) << "the stored choice itself is kept";
  }
}

TEST(StoredValues, ALevelNumberWithoutAVariantPlaysLevelZero) {
  for (int level : {-1, 8, kMax, kMin}) {
    SCOPED_TRACE(level);
    // Declared before the level because the bad number goes in through the constructor; being
    // destroyed last, it also keeps the sink valid while the level is torn down.
    Warnings warnings;
    Level l(level);
    l.frames(1);
    // The number itself is replaced here, whereas an unusable weapon choice stays in the store.
    EXPECT_EQ(menucode::level_no, 0);
    EXPECT_TRUE(l.flow().levels[0]->active_self());
    for (std::size_t i = 1; i < l.flow().levels.size(); ++i) EXPECT_FALSE(l.flow().levels[i]->active_self());
    EXPECT_EQ(l.flow().PowerEnemy, 60);
    EXPECT_FALSE(l.flow().Zom_bossTextshow->active_self());
    EXPECT_EQ(l.scene().find_all_with_tag("Player").size(), 1u);
    EXPECT_EQ(warnings.lines.size(), 1u);
    l.counter().count = l.counter().finalcount;
    l.seconds(5);
    // The unlock follows the level actually played, 0 + 1, not the number asked for.
    EXPECT_EQ(l.t.prefs.read_int("lock1"), 1) << "clearing it unlocks level 1";
  }
}

TEST(StoredValues, TheMenuOpensOnTheLevelListOnlyForOne) {
  struct Case {
    std::int32_t stored;
    bool list;
    std::size_t warnings;
  };
  // Only 0 and 1 are accepted silently; 2, -1 and kMax count as "no" with one warning each. Every
  // case gets its own store and collector, so no count carries over.
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{2, false, 1}, Case{-1, false, 1}, Case{kMax, false, 1}}) {
    engine::MemoryPrefs prefs;
    prefs.write_int(game::keys::kLevelSelection, c.stored);
    Warnings warnings;
    EXPECT_EQ(game::menu_opens_on_level_list(prefs), c.list) << c.stored;
    EXPECT_EQ(warnings.lines.size(), c.warnings) << c.stored;
  }
}

}  // namespace
