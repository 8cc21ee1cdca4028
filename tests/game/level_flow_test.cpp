// The level flow on the real level scene: start, loss, clear, overlays, leaving, restart.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/platform/platform.hpp"
#include "level_fixture.hpp"

namespace {

using test::Level;

// Each test builds its own Level, changes the state that play would change (the power bar, the
// kill count, static flags) and runs frames so that the flow reacts. It then reads the shown
// screen, the played sounds, the stored numbers and the scene loads. Timed steps are checked from
// both sides, once shortly before the delay ends and once shortly after. Flags such as
// gunHandler::fire and jumpScript::die are static, so a test sets them without going through an
// object of the scene.
TEST(LevelFlow, AFreshStoreStartsLevelZeroWithWeaponZeroAFullBarAndNoCoins) {
  Level l;
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kPlayScreen);
  EXPECT_EQ(l.power().fill_amount(), 1.0f);
  EXPECT_EQ(l.flow().coinbar->text, "0");
  EXPECT_NE(l.scene().find_object("Weapon0"), nullptr) << "the rig of weapon 0";
  EXPECT_EQ(l.scene().find_all_with_tag("Player").size(), 1u) << "exactly one rig";
  EXPECT_TRUE(l.flow().levels[0]->active_self());
  for (std::size_t i = 1; i < l.flow().levels.size(); ++i) EXPECT_FALSE(l.flow().levels[i]->active_self());
  EXPECT_TRUE(l.flow().minimap->active_self());
  EXPECT_EQ(l.flow().build_index_for_tests(), game::kLevelSceneIndex);
}

// The power rises by 20 a level from 60, so level 4 gives 60 + 4 * 20 = 140. Levels 3 and 4 sit on
// the two sides of the boss boundary.
TEST(LevelFlow, CreaturePowerAndTheBossNoticeFollowTheLevelNumber) {
  struct Case {
    int level;
    int power;
    bool boss;
  };
  for (const Case& c :
       {Case{0, 60, false}, Case{1, 80, false}, Case{3, 120, false}, Case{4, 140, true}, Case{7, 200, true}}) {
    Level l(c.level);
    l.frames(1);
    EXPECT_EQ(l.flow().PowerEnemy, c.power) << c.level;
    EXPECT_EQ(l.flow().Zom_bossTextshow->active_self(), c.boss) << c.level;
    EXPECT_TRUE(l.flow().levels[static_cast<std::size_t>(c.level)]->active_self());
  }
}

TEST(LevelFlow, TheStoredWeaponChoosesTheRig) {
  for (int weapon : {0, 4, 8, 10}) {
    Level l(0, weapon);
    EXPECT_NE(l.scene().find_object("Weapon" + std::to_string(weapon)), nullptr);
  }
  Level other(0, 42);  // a stored number without a template equips weapon 0
  EXPECT_NE(other.scene().find_object("Weapon0"), nullptr);
  EXPECT_EQ(other.scene().find_all_with_tag("Player").size(), 1u);
}

TEST(LevelFlow, ALossIsHandledOncePerLevel) {
  Level l;
  l.frames(1);
  l.power().set_fill_amount(0.0f);
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
  EXPECT_TRUE(jumpScript::die);
  EXPECT_EQ(l.plays_of("failed_sting"), 1);
  // 3.9 s and then 0.2 s bracket the 4 s delay: the first check falls before the switch, the
  // second at about 4.1 s.
  l.seconds(3.9);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
  l.seconds(0.2);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen) << "4 s after the loss";

  l.power().set_fill_amount(1.0f);  // healed, then emptied again
  // The flow gets two frames with a full bar, so a loss check that armed itself again on healing
  // would show up here.
  l.frames(2);
  l.power().set_fill_amount(0.0f);
  l.seconds(5);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen);
  // After 5 s a second loss would also have ended on the failed screen, so it is the sound count
  // that tells one loss from two.
  EXPECT_EQ(l.plays_of("failed_sting"), 1) << "no second failed sound";
}

TEST(LevelFlow, TheDeathSwapsTheControlSetsOnce) {
  Level l;
  l.frames(1);
  jumpScript& body = l.body();
  EXPECT_TRUE(body.MainRemote->active_self());
  EXPECT_FALSE(body.DeathRemote->active_self());
  // The flag is set directly with the bar still full: the swap depends on the flag alone, not on
  // the flow's handling of a loss.
  jumpScript::die = true;
  l.frames(1);
  EXPECT_FALSE(body.MainRemote->active_self());
  EXPECT_TRUE(body.DeathRemote->active_self());
  body.MainRemote->set_active(true);  // anything showing it again is not undone
  l.frames(3);
  EXPECT_TRUE(body.MainRemote->active_self());
  // Four frames have run with the flag set, so a value that grew in each of them would be above 1.
  EXPECT_EQ(body.stop_for_tests(), 1);
}

TEST(LevelFlow, TheKillTargetShowsTheInterludeAtOnceAndPaysOnceWithTheClearedScreen) {
  Level l(2);
  l.frames(1);
  Cleared& counter = l.counter();
  const int target = counter.finalcount;
  // A target of 0 would already have been met in the first frame, and the steps below would then
  // start from a cleared level.
  ASSERT_GT(target, 0);
  counter.count = target;
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
  EXPECT_EQ(l.plays_of("cleared_jingle"), 1);
  // The interlude lasts about 4.5 s after a clear: at 4.4 s nothing is stored yet, at 4.6 s the
  // screen, the 100 coins and the next level's lock arrive together. Playing level 2 opens lock3.
  l.seconds(4.4);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 0) << "nothing is paid before the cleared screen";
  EXPECT_EQ(l.t.prefs.read_int("lock3"), 0);
  l.seconds(0.2);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 100);
  EXPECT_EQ(l.t.prefs.read_int("lock3"), 1);

  // The target is read again because the clear has raised it; the value saved in `target` no
  // longer triggers anything new.
  counter.count = counter.finalcount;  // one more death reaches the raised target
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
  EXPECT_EQ(l.plays_of("cleared_jingle"), 2);
  // 5 s is longer than the first clear's delay, so a second payment or a second cleared screen
  // would have happened by now.
  l.seconds(5);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 100) << "paid once";
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen) << "the cleared screen is not shown again";
}

TEST(LevelFlow, AKillTargetOfZeroClearsInTheFirstFrame) {
  Level l;
  // The count starts at 0 and so already meets a target of 0; no creature has to die.
  l.counter().finalcount = 0;  // before the first frame
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
}

TEST(LevelFlow, ALossAfterThePaidClearStillFailsAndKeepsThePayment) {
  Level l;
  l.frames(1);
  l.counter().count = l.counter().finalcount;
  l.seconds(5);
  // Stops here if the clear was not paid, since the later check that the loss keeps the payment
  // would mean nothing.
  ASSERT_EQ(l.t.prefs.read_int("GameScore"), 100);
  l.power().set_fill_amount(0.0f);
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kInterludeScreen);
  l.seconds(4.1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kFailedScreen);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 100);
  EXPECT_EQ(l.t.prefs.read_int("lock1"), 1);
}

TEST(LevelFlow, OverlaysHideOnTheirFirstTimerEvenWhenRaisedAgain) {
  struct Case {
    // The flags are static members, so a plain pointer reaches them and no Level has to exist when
    // the table is built.
    bool* flag;
    const char* overlay;
    double shown_seconds;
  };
  const Case cases[] = {{&GamEPlaY::headshot, "Headshot", 0.5},
                        {&GamEPlaY::damgescrn, "DamageScreen", 0.25},
                        {&GamEPlaY::wave_bool, "WaveText", 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overlay);
    Level l;
    l.frames(1);
    engine::Object* overlay = l.scene().find_object(c.overlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->active_self());
    *c.flag = true;
    l.frames(1);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_FALSE(*c.flag) << "consumed in the frame it acts";
    // For the headshot the flag rises again at 0.3 s and the overlay is checked at 0.52 s, just
    // past the first hide at 0.5 s. A restarted timer would have kept it up until about 0.8 s; the
    // last check, at 0.87 s, lies beyond that too.
    l.seconds(c.shown_seconds * 0.6);
    *c.flag = true;  // raised again while shown
    l.seconds(c.shown_seconds * 0.4 + 0.02);
    EXPECT_FALSE(overlay->active_self()) << "hidden by the first pending hide";
    l.seconds(c.shown_seconds * 0.7);
    EXPECT_FALSE(overlay->active_self()) << "the second hide finds it hidden";
  }
}

TEST(LevelFlow, AScreenSwitchDropsAPendingFirePress) {
  Level l;
  l.frames(1);
  gunHandler::fire = true;
  // No frame runs between the calls and the checks, so the press is dropped and the minimap
  // switched by the call itself, not by a later update.
  l.flow().gamescren(GamEPlaY::kFailedScreen);
  EXPECT_FALSE(gunHandler::fire);
  EXPECT_FALSE(l.flow().minimap->active_self());
  l.flow().gamescren(GamEPlaY::kPlayScreen);
  EXPECT_FALSE(gunHandler::fire) << "showing the play screen again does not bring it back";
  EXPECT_TRUE(l.flow().minimap->active_self());
  l.flow().gamescren(7);  // a number without a screen hides them all
  EXPECT_EQ(l.shown_screen(), -1);
}

TEST(LevelFlow, LeavingShowsTheLoadingScreenThenLoads) {
  struct Case {
    void (GamEPlaY::*leave)();
    int scene;
    int level_selection;  // -1: not written
  };
  const Case cases[] = {{&GamEPlaY::Restartonclick, game::kLevelSceneIndex, -1},
                        {&GamEPlaY::loadmenu, game::kMenuSceneIndex, 0},
                        {&GamEPlaY::next, game::kMenuSceneIndex, 1}};
  for (const Case& c : cases) {
    Level l(3);
    l.frames(1);
    // 7 is neither of the values the buttons store, so reading 0 afterwards proves that loadmenu
    // wrote it; on an empty store 0 would prove nothing.
    l.t.prefs.write_int("levelSlection", 7);
    // Building the Level may already have counted loads, so the checks compare against this number
    // rather than against zero.
    const auto loads = l.t.engine.scene_loads();
    (l.flow().*c.leave)();
    EXPECT_EQ(l.shown_screen(), GamEPlaY::kLoadingScreen);
    if (c.level_selection >= 0) {
      EXPECT_EQ(l.t.prefs.read_int("levelSlection"), c.level_selection);
    }
    l.seconds(2.9);
    EXPECT_EQ(l.t.engine.scene_loads(), loads);
    l.seconds(0.2);
    EXPECT_EQ(l.t.engine.scene_loads(), loads + 1);
    EXPECT_EQ(l.t.engine.active_build_index(), c.scene);
    EXPECT_EQ(menucode::level_no, 3) << "next does not change the level number";
  }
}

TEST(LevelFlow, ARestartReplaysTheSameLevelWithAFullBarAndAZeroCount) {
  Level l(5);
  l.frames(1);
  // The bar and the count are moved off their starting values so that the reset can be seen.
  l.power().set_fill_amount(0.3f);
  l.counter().count = 2;
  l.flow().Restartonclick();
  l.seconds(3.1);
  l.frames(1);
  // The accessors are called again after the load; a reference kept from before it would belong to
  // the scene that was replaced.
  EXPECT_TRUE(l.flow().levels[5]->active_self());
  EXPECT_EQ(l.power().fill_amount(), 1.0f);
  EXPECT_EQ(l.counter().count, 0);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kPlayScreen);
}

TEST(LevelFlow, TheStoreLinksOpenTheirAddresses) {
  Level l;
  l.frames(1);
  l.flow().MarrowickGame();
  l.flow().TamselGame();
  ASSERT_EQ(l.t.platform.opened().size(), 2u);
  EXPECT_EQ(l.t.platform.opened()[0], l.flow().MarrowickGameAddress);
  EXPECT_EQ(l.t.platform.opened()[1], l.flow().TamselGameAddress);
}

TEST(LevelFlow, TheFailedScreensButtonsLeaveAfterAClickSound) {
  Level l;
  l.frames(1);
  l.flow().gamescren(GamEPlaY::kFailedScreen);
  l.frames(1);
  // Press and release fall in separate frames, and the pair must give one click sound, not two.
  l.touch_button("Restart", true);
  l.frames(1);
  l.touch_button("Restart", false);
  l.frames(1);
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kLoadingScreen);
  EXPECT_EQ(l.plays_of("click"), 1);
}

}  // namespace

namespace {

// Each level plays the loop of its mood (the boss levels, from 4 on, their driving one) under
// the effects: a shot plays far louder than the music.
TEST(LevelFlow, TheLevelPlaysItsMoodsLoopUnderTheShots) {
  struct Case {
    int level;
    engine::synth::Mood mood;
    const char* clip;
  };
  const Case cases[] = {{0, engine::synth::Mood::level, "music_level"}, {4, engine::synth::Mood::boss, "music_boss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    test::Level l(c.level);
    l.seconds(0.6);
    gunHandler::fire = true;
    l.frames(1);
    // -1 marks a clip that never played, so the checks for a value above 0 fail both for a missing
    // sound and for a silent one.
    float music = -1.0f;
    float shot = -1.0f;
    for (const engine::PlayRecord& p : l.t.mixer.plays()) {
      if (p.clip == c.clip && !p.one_shot) music = p.volume;
      // The loudest shot counts, whichever order the records come in.
      if (p.clip == "shot") shot = std::max(shot, p.volume);
    }
    ASSERT_GT(music, 0.0f) << "the mood's loop plays";
    ASSERT_GT(shot, 0.0f) << "the shot was heard";
    EXPECT_LT(music, 0.5f * shot) << "the shot cuts through the music";
    bool found = false;
    for (const engine::AudioSource* s : l.scene().find_all<engine::AudioSource>()) {
      if (s->clip == engine::synth::music(c.mood)) found = s->loop && s->is_playing();
    }
    EXPECT_TRUE(found) << "a looping source plays the mood's own loop";
  }
}

}  // namespace
