// A save that fails during a level: play goes on with the value, the player is told on
// screen, the save is tried again every few frames without freezing any, and the player is
// told when it has reached the disk.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/SaveNotice.hpp"
#include "level_fixture.hpp"

namespace {

using test::Level;

struct Notice {
  SaveNotice& component;
  bool shown() const { return component.panel->active_in_hierarchy(); }
  std::string text() const { return component.label->text; }
};

TEST(SaveNoticeOnTheLevel, AClearThatCannotBeSavedIsShownRetriedAndReportedWhenSaved) {
  engine::log::set_sink({});  // the store's own error lines are not what this test reads
  Level l;
  Notice notice{*l.scene().find_first<SaveNotice>()};
  l.frames(1);
  EXPECT_FALSE(notice.shown()) << "nothing to say while everything is saved";

  l.t.prefs.set_failing(true);
  l.counter().count = l.counter().finalcount;
  for (int i = 0; i < 300 && l.shown_screen() != GamEPlaY::kClearedScreen; ++i) l.frames(1);
  ASSERT_EQ(l.shown_screen(), GamEPlaY::kClearedScreen);
  EXPECT_EQ(l.t.prefs.read_int("GameScore"), 100) << "play goes on with the payment";
  EXPECT_EQ(l.t.prefs.saved_values().count("GameScore"), 0u) << "not on the disk";
  EXPECT_TRUE(notice.shown()) << "shown in the frame of the failed save";
  EXPECT_EQ(notice.text(), SaveNotice::kUnsavedText);

  const int attempts = l.t.prefs.commit_attempts();
  l.frames(10 * SaveNotice::kRetryEveryFrames);
  EXPECT_EQ(l.t.prefs.commit_attempts() - attempts, 10) << "one retry every few frames";
  EXPECT_TRUE(notice.shown());
  EXPECT_EQ(l.flow().coinbar->text, "100");

  l.t.prefs.set_failing(false);
  l.frames(SaveNotice::kRetryEveryFrames);
  EXPECT_EQ(l.t.prefs.saved_values().at("GameScore"), 100);
  EXPECT_EQ(l.t.prefs.saved_values().at("lock1"), 1);
  EXPECT_TRUE(notice.shown());
  EXPECT_EQ(notice.text(), SaveNotice::kSavedText);
  l.seconds(SaveNotice::kSavedShownSeconds + 0.1);
  EXPECT_FALSE(notice.shown());
  engine::log::reset_sink();
}

TEST(SaveNoticeOnTheLevel, AStartWithUnsavedValuesShowsTheNoticeOnThePlayScreen) {
  engine::log::set_sink({});
  Level l;
  l.t.prefs.set_failing(true);
  l.t.prefs.write_int(game::keys::kSelectWeapon, 2);  // as the shop's choice that could not be saved
  l.t.engine.load_scene(game::kLevelSceneIndex);
  l.frames(1);
  EXPECT_NE(l.scene().find_object("Weapon2"), nullptr) << "the choice holds for this run";
  Notice notice{*l.scene().find_first<SaveNotice>()};
  EXPECT_EQ(l.shown_screen(), GamEPlaY::kPlayScreen);
  EXPECT_TRUE(notice.shown());
  engine::log::reset_sink();
}

}  // namespace
