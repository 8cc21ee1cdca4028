// The app's side of the ads: the SDKs on the frames' time, the game paused under a full-screen
// ad, the overlay's controls, and the --ads option.

#include <gtest/gtest.h>

#include "ad_overlay.hpp"
#include "ads/ad_sdk.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "game/PellarController.hpp"
#include "game/ads/ad_system.hpp"
#include "game/content/ad_object.hpp"
#include "game/statics.hpp"
#include "options.hpp"
#include "test_engine.hpp"

namespace {

// An engine posing as Android with the ads installed and the ad object's scene loaded. The statics
// are reset before and after, so no game state passes from one test to the next.
struct App {
  test::TestEngine t;
  game::AdSystem* system;
  App() {
    game::reset_statics();
    t.platform.set_kind(engine::PlatformKind::android);
    system = &app::install_ads(t.engine, t.driver, t.platform, t.mixer, {.seed = 3, .manual_time = true});
    t.load([](engine::Scene& s) { game::build_ad_object(s); });
  }
  ~App() { game::reset_statics(); }
  engine::Object* overlay_part(const char* name) { return t.scene().find_object(name); }
};

TEST(AdOverlay, AFullScreenAdStopsTheGamesClockAndSoundUntilItIsClosed) {
  App a;
  // A scale other than 1 lets the last checks tell restoring the old value from merely setting
  // normal speed.
  a.t.engine.clock().set_time_scale(0.5);  // a weapon's slow motion, say
  // Half a second of frames gives the banner time to load before it is checked.
  a.t.frames(30, 1.0 / 60.0);
  ASSERT_EQ(a.system->sdk().banners_on_screen({1280, 720, 2.0f}).size(), 1u);
  EXPECT_TRUE(a.overlay_part("Banner")->active_self());
  PellarController::Instance(a.t.scene())->ShowInterstitialAd();
  a.t.frames(2, 1.0 / 60.0);
  EXPECT_EQ(a.t.engine.clock().time_scale(), 0.0);
  EXPECT_TRUE(a.t.mixer.muted());
  EXPECT_TRUE(a.overlay_part("AdCover")->active_self());
  EXPECT_FALSE(a.overlay_part("AdClose")->active_self());  // not before the countdown ends
  // 360 frames are six seconds, enough for the countdown although the game's time scale is 0.
  a.t.frames(6 * 60, 1.0 / 60.0);                          // the ad's time runs on real frame time
  ASSERT_TRUE(a.overlay_part("AdClose")->active_self());
  // Runs the button's handlers directly, so the test depends on no screen position or touch.
  engine::invoke_all(a.overlay_part("AdClose")->get<engine::Button>()->on_click);
  a.t.frames(2, 1.0 / 60.0);
  EXPECT_FALSE(a.system->full_screen_showing());
  EXPECT_EQ(a.t.engine.clock().time_scale(), 0.5);
  EXPECT_FALSE(a.t.mixer.muted());
  EXPECT_FALSE(a.overlay_part("AdCover")->active_self());
}

TEST(AdOverlay, TheSkipControlEndsARewardedVideoWithoutPay) {
  App a;
  a.t.frames(30, 1.0 / 60.0);
  PellarController::Instance(a.t.scene())->ShowRewardedAd();
  a.t.frames(2, 1.0 / 60.0);
  ASSERT_TRUE(a.overlay_part("AdSkip")->active_self());
  engine::invoke_all(a.overlay_part("AdSkip")->get<engine::Button>()->on_click);
  // A full second passes before the score is read, so a reward paid late would show as well.
  a.t.frames(60, 1.0 / 60.0);
  EXPECT_FALSE(a.system->full_screen_showing());
  EXPECT_EQ(a.t.prefs.read_int("GameScore"), 0);
}

TEST(AdOverlay, TheAdsOptionTakesAProfileAndNamesABadOne) {
  // The profile comes first and a setting after it overrides one value: latency becomes 3, while
  // the fill rate below 1 comes from the profile.
  auto flaky = app::parse_options(std::vector<std::string_view>{"--ads", "flaky,latency=3"});
  ASSERT_TRUE(flaky) << flaky.error().message;
  EXPECT_EQ(flaky.value().ads.load_latency_seconds, 3.0);
  EXPECT_LT(flaky.value().ads.fill_rate, 1.0);
  auto bad = app::parse_options(std::vector<std::string_view>{"--ads", "fill=lots"});
  ASSERT_FALSE(bad);
  // The message has to name the setting at fault, not just report a failure.
  EXPECT_NE(bad.error().message.find("fill"), std::string::npos);
  // The option as the last word has no value to take, which is an error too.
  EXPECT_FALSE(app::parse_options(std::vector<std::string_view>{"--ads"}));
}

}  // namespace
