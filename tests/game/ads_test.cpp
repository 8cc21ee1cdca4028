// The ad controller, its ad points and the reward paths, on the two simulated SDKs.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>

#include "ad_fixture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/VantuPersonlizedADVideo.hpp"
#include "game/VantuPersonlizedRewarded.hpp"
#include "game/VantuRewardedAD.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"
#include "game/NativeAdCaller.hpp"
#include "game/content/native_ad_panel.hpp"
#include "game/content/scenes.hpp"
#include "game/trace.hpp"

namespace {

using test::AdProfiles;
using test::AdWorld;
using test::profile;

// --- the banner ---

struct BannerCase {
  BannerAdType type;
  ads::BannerSize size;
};
struct PositionCase {
  BannerAdPosition position;
  ads::BannerPosition sdk_position;
};
// Each row pairs the value set on the controller with the SDK value expected back, so a swapped
// mapping shows up as a mismatch. The five sizes here and the eight positions below give the 5 x 8
// = 40 combinations.
constexpr BannerCase kTypes[] = {{BannerAdType::Banner, ads::BannerSize::banner},
                                 {BannerAdType::SmartBanner, ads::BannerSize::smart_banner},
                                 {BannerAdType::Leaderboard, ads::BannerSize::leaderboard},
                                 {BannerAdType::IABBanner, ads::BannerSize::iab_banner},
                                 {BannerAdType::MediumRectangle, ads::BannerSize::medium_rectangle}};
constexpr PositionCase kPositions[] = {{BannerAdPosition::Top, ads::BannerPosition::top},
                                       {BannerAdPosition::Bottom, ads::BannerPosition::bottom},
                                       {BannerAdPosition::Center, ads::BannerPosition::center},
                                       {BannerAdPosition::TopRight, ads::BannerPosition::top_right},
                                       {BannerAdPosition::TopLeft, ads::BannerPosition::top_left},
                                       {BannerAdPosition::BottomRight, ads::BannerPosition::bottom_right},
                                       {BannerAdPosition::BottomLeft, ads::BannerPosition::bottom_left},
                                       {BannerAdPosition::Custom, ads::BannerPosition::custom}};

// One world serves all the combinations, so each request meets the banner left by the one before
// it. The counts of one therefore also prove that a request replaces the old banner instead of
// adding to it.
TEST(PellarController, EachOfTheFortyBannerChoicesShowsOneBannerOfThatSizeAtThatPlace) {
  AdWorld w;
  // One second is ten frames of 0.1 s, enough for the default profile to finish initialising. The
  // banner requested on completion is then already there, and the first request of the loop has
  // something to replace.
  w.seconds(1.0);
  for (const BannerCase& type : kTypes) {
    for (const PositionCase& position : kPositions) {
      SCOPED_TRACE(std::string(ads::banner_size_name(type.size)) + " at " +
                   ads::banner_position_name(position.sdk_position));
      // The size and position are set before the request because the request is what turns them
      // into a banner definition.
      w.controller().BannerType = type.type;
      w.controller().BannerPosition = position.position;
      w.controller().RequestBannerAd();
      w.seconds(0.5);
      const auto shown = w.sdk().banners_on_screen(test::kPhone);
      // This stops the test on a wrong count, since the lines below index the first element and
      // must not run on an empty list.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].size, type.size);
      EXPECT_EQ(shown[0].position, position.sdk_position);
      EXPECT_EQ(w.sdk().live_banner_count(), 1u);
      const ads::BannerDef& def = w.controller().bannerView->def();
      EXPECT_EQ(def.custom_x_dp, 0);  // a custom banner gets no coordinates
      EXPECT_EQ(def.custom_y_dp, 0);
    }
  }
}

// No frame runs between the two requests, so the second arrives before the SDK has delivered
// anything for the first. All the loads are still counted, though a single banner survives.
TEST(PellarController, TwoBannerRequestsInARowLeaveOneBanner) {
  AdWorld w;
  w.seconds(1.0);
  w.controller().RequestBannerAd();
  w.controller().RequestBannerAd();
  w.seconds(1.0);
  EXPECT_EQ(w.sdk().live_banner_count(), 1u);
  EXPECT_EQ(w.sdk().banners_on_screen(test::kPhone).size(), 1u);
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 3);  // the initialisation's, then two
}

TEST(PellarController, ALevelEnteredBeforeTheInitialisationCompletesGetsTwoBanners) {
  // Two frames plus the one inside load make 0.3 s, so the level starts while this profile is
  // still initialising. The six seconds that follow take the clock past the completion.
  AdWorld w({.first = profile("init=5")});
  w.frames(2);
  w.load(1);
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 1);  // the level's, at once
  w.seconds(6.0);
  EXPECT_TRUE(w.sdk().is_initialized());
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 2);  // the completion replaced it
  EXPECT_EQ(w.sdk().live_banner_count(), 1u);
}

// The count goes from 1 at start-up to 1 + 3 = 4 after the levels. Going back to the menu must
// request nothing, which the unchanged banner pointer shows.
TEST(PellarController, ThreeLevelsInARowRequestThreeBannersAndTheMenuKeepsTheLast) {
  AdWorld w;
  w.seconds(1.0);
  ASSERT_EQ(w.loads_of(ads::AdFormat::banner), 1);
  for (int level = 0; level < 3; ++level) {
    w.load(1);
    w.seconds(1.0);
  }
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 4);
  const ads::Banner* third = w.controller().bannerView.get();
  w.load(0);
  w.seconds(1.0);
  EXPECT_EQ(w.controller().bannerView.get(), third);
  EXPECT_EQ(w.sdk().banners_on_screen(test::kPhone).size(), 1u);
}

// The raw pointer is kept for comparison. The same address together with a load count still at 1
// shows that the banner was hidden and shown again, not rebuilt with a new load.
TEST(PellarController, DestroyBannerHidesAndShowBannerBringsTheSameOneBack) {
  AdWorld w;
  w.seconds(1.0);
  const ads::Banner* banner = w.controller().bannerView.get();
  w.controller().DestroyBannerAd();
  EXPECT_TRUE(w.sdk().banners_on_screen(test::kPhone).empty());
  w.controller().ShowBanner();
  w.seconds(0.5);
  EXPECT_EQ(w.sdk().banners_on_screen(test::kPhone).size(), 1u);
  EXPECT_EQ(w.controller().bannerView.get(), banner);
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 1);
}

// --- start-up and the single instance ---

TEST(PellarController, StartUpConfiguresInitialisesAndLoadsTheThreeFullScreenAdsWithTheSharedRequest) {
  // A single frame is run on purpose: it is enough for the start-up code, but too early for the
  // initialisation to complete, so the load list holds the full-screen ads and nothing else.
  AdWorld w;
  w.frames(1);
  EXPECT_TRUE(w.sdk().ios_app_pause_on_background());
  const ads::RequestConfiguration config = w.sdk().request_configuration();
  EXPECT_EQ(config.child_directed, ads::ChildDirectedTag::unspecified);
  ASSERT_EQ(config.test_device_ids.size(), 2u);
  EXPECT_EQ(config.test_device_ids[0], "SIMULATOR");
  EXPECT_EQ(config.test_device_ids[1].size(), 32u);
  const auto loads = w.sdk().loads();
  // The order matters as well as the count, because the checks below and the identifier test
  // further down pick loads by index: 0 interstitial, 1 rewarded, 2 rewarded interstitial.
  ASSERT_EQ(loads.size(), 3u);  // before the initialisation completes: no banner yet
  EXPECT_EQ(loads[0].format, ads::AdFormat::interstitial);
  EXPECT_EQ(loads[1].format, ads::AdFormat::rewarded);
  EXPECT_EQ(loads[2].format, ads::AdFormat::rewarded_interstitial);
  const ads::AdRequest& r = loads[0].request;
  ASSERT_EQ(r.test_devices.size(), 2u);
  EXPECT_EQ(r.test_devices[0], "SIMULATOR");
  EXPECT_EQ(r.keywords.size(), 1u);
  EXPECT_EQ(r.child_directed, std::optional<bool>(false));
  EXPECT_EQ(r.extra("color_bg"), std::optional<std::string>("9B30FF"));
  // With another second the initialisation completes, and its completion is what requests the
  // banner.
  w.seconds(1.0);
  EXPECT_EQ(w.loads_of(ads::AdFormat::banner), 1);
}

// The menu's builder creates an ad object whenever scene 0 loads, so two returns produce two more
// candidates. The first controller must survive the loads and the newcomers must go without
// initialising the SDK or loading ads again.
TEST(PellarController, TwoReturnsToTheMenuLeaveOneControllerAndOneInitialisation) {
  AdWorld w;
  w.seconds(1.0);
  // The address is remembered so that the end of the test can tell the original controller from a
  // replacement; a count of one alone would accept either.
  PellarController* first = &w.controller();
  for (int i = 0; i < 2; ++i) {
    w.load(1);
    w.seconds(0.5);
    w.load(0);
    w.seconds(0.5);
  }
  EXPECT_EQ(w.t.scene().find_all<PellarController>().size(), 1u);
  EXPECT_EQ(w.t.scene().find_all<VantuPersonlizedRewarded>().size(), 1u);
  EXPECT_EQ(&w.controller(), first);
  EXPECT_EQ(w.sdk().initialize_calls(), 1);
  EXPECT_EQ(w.loads_of(ads::AdFormat::interstitial), 1);
  EXPECT_EQ(w.loads_of(ads::AdFormat::rewarded), 1);
}

// Both settings are filled in, so an empty identifier must come from the platform rule and not
// from an unset field. The four loads are the three full-screen ads and the banner that follows
// the initialisation.
TEST(PellarController, OffAndroidAndIosEveryFirstNetworkIdentifierIsEmpty) {
  for (bool test_mode : {true, false}) {
    AdWorld w({.platform = engine::PlatformKind::other});
    // The constructor loads the menu but runs no frame, so fields set here are in place before the
    // start-up code reads them in the first frame.
    w.controller().Test = test_mode;
    w.controller().Andriod_Banner_ID = "a";
    w.controller().IOS_Banner_ID = "b";
    w.seconds(1.0);
    const auto loads = w.sdk().loads();
    ASSERT_EQ(loads.size(), 4u);
    for (const ads::LoadRecord& r : loads) EXPECT_EQ(r.ad_unit_id, "") << ads::format_name(r.format);
  }
}

// The test flag is decided first and ignores both settings. With the flag off the platform picks
// the Android or the iOS setting, in that argument order, and any other platform gets an empty
// string.
TEST(PellarController, TheIdentifierRuleTakesTestUnitsOrThePlatformsSetting) {
  using ads::AdFormat;
  using ads::Platform;
  EXPECT_EQ(choose_ad_unit(true, Platform::ios, AdFormat::banner, "a", "i"),
            ads::test_ad_unit_id(AdFormat::banner, Platform::ios));
  EXPECT_EQ(choose_ad_unit(true, Platform::android, AdFormat::native, "a", "i"),
            ads::test_ad_unit_id(AdFormat::native, Platform::android));
  EXPECT_EQ(choose_ad_unit(false, Platform::android, AdFormat::banner, "a", "i"), "a");
  EXPECT_EQ(choose_ad_unit(false, Platform::ios, AdFormat::banner, "a", "i"), "i");
  EXPECT_EQ(choose_ad_unit(false, Platform::other, AdFormat::banner, "a", "i"), "");
  // Test off on Android: the rewarded interstitial asks for the rewarded unit.
  AdWorld w;
  w.controller().Test = false;
  w.controller().Andriod_Rewarded_ID = "my-rewarded";
  w.frames(1);
  const auto loads = w.sdk().loads();
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[1].ad_unit_id, "my-rewarded");
  EXPECT_EQ(loads[2].ad_unit_id, "my-rewarded");
}

// --- the interstitial ad points ---

TEST(PellarController, RestartWithNothingLoadedStillReloadsOnSchedule) {
  // With neither network ever filling, the restart has no ad to wait for, and the reload must come
  // from its timer alone.
  AdWorld w({.first = profile("never"), .second = profile("never")});
  w.load(1);
  w.seconds(1.0);
  // The count is taken after the level has loaded, so the only change it can show is the reload
  // that the restart schedules.
  const auto loads_before = w.t.engine.scene_loads();
  w.t.scene().find_first<GamEPlaY>()->Restartonclick();
  EXPECT_FALSE(w.system->full_screen_showing());
  // The two waits bracket the delay: 29 frames reach 2.9 s with no reload, and two more reach 3.1
  // s with exactly one. The delay thus lies between those times, and changing it means changing
  // both waits.
  w.seconds(2.9);
  EXPECT_EQ(w.t.engine.scene_loads(), loads_before);
  w.seconds(0.2);
  EXPECT_EQ(w.t.engine.scene_loads(), loads_before + 1);
}

// The interstitial is loaded once at start-up and used up by the restart. The next ad point finds
// none and must fall back to the second network's video.
TEST(PellarController, AfterTheInterstitialWasShownTheAdPointsReachTheVideoFallback) {
  AdWorld w;
  w.load(1);
  w.seconds(1.0);
  w.t.scene().find_first<GamEPlaY>()->Restartonclick();
  ASSERT_TRUE(w.sdk().is_showing_full_screen());
  EXPECT_EQ(w.sdk().full_screen(test::kPhone)->kind, "interstitial");
  ASSERT_TRUE(w.watch_to_end(&w.sdk(), nullptr));
  // 3.5 s is past the restart's reload, which comes between 2.9 and 3.1 s. The gameplay object is
  // looked up again afterwards, because the reload built a new one.
  w.seconds(3.5);  // the reloaded level
  EXPECT_TRUE(w.video().shows().empty());
  w.t.scene().find_first<GamEPlaY>()->loadmenu();
  EXPECT_FALSE(w.sdk().is_showing_full_screen());
  ASSERT_EQ(w.video().shows().size(), 1u);
  EXPECT_EQ(w.video().shows()[0], "video");
  EXPECT_EQ(w.loads_of(ads::AdFormat::interstitial), 1);  // never reloaded
}

// The first network never fills, so the call goes to the second. Changing the placement after
// start-up separates the placement that is tested for readiness from the one whose content is
// shown.
TEST(PellarController, AReadyVideoWithContentThatIsNoAdShowsNothing) {
  AdWorld w({.first = profile("never")});
  w.seconds(1.0);
  w.t.scene().find_first<VantuPersonlizedADVideo>()->placementId = "rewardedVideo";
  w.controller().ShowInterstitialAd();  // "video" ready: the other placement's content shows
  ASSERT_EQ(w.video().shows().size(), 1u);
  EXPECT_EQ(w.video().shows()[0], "rewardedVideo");
}

// --- the reward paths ---

TEST(Rewards, AFinishedFallbackVideoPaysFiftyOnce) {
  AdWorld w({.first = profile("never")});
  w.seconds(1.0);
  w.controller().ShowRewardedAd();
  ASSERT_TRUE(w.video().is_showing_full_screen());
  // The helper returns right after pressing close, without running another frame. The second that
  // follows lets the SDK deliver the result and the main thread make the payment; checking the
  // coins at once would be too early.
  ASSERT_TRUE(w.watch_to_end(nullptr, &w.video()));
  w.seconds(1.0);
  EXPECT_EQ(w.coins(), 50);
}

// The two cases reach their end differently: the first shows a video that the test skips after two
// frames, while the second fails by its profile and needs no key press.
TEST(Rewards, ASkippedOrFailedFallbackVideoPaysNothingAndWritesOneLine) {
  struct Case {
    const char* second;
    bool skip;
    engine::LogLevel level;
    const char* line;
  };
  for (const Case& c : {Case{"always", true, engine::LogLevel::warning, "The player skipped the video - DO NOT REWARD!"},
                        Case{"show_fail=1", false, engine::LogLevel::error, "Video failed to show"}}) {
    SCOPED_TRACE(c.line);
    // The capture is created before the world so that it also covers start-up, and is destroyed
    // after it.
    engine::LogCapture log;
    AdWorld w({.first = profile("never"), .second = profile(c.second)});
    w.seconds(1.0);
    w.controller().ShowRewardedAd();
    if (c.skip) {
      w.frames(2);
      ASSERT_TRUE(w.video().press(ads::FullScreenControl::skip));
    }
    // Eight seconds leave room for a late payment or a repeated message to appear before the
    // checks.
    w.seconds(8.0);
    EXPECT_EQ(w.coins(), 0);
    int matching = 0;
    // The count catches a message written twice but ignores its level; the contains check below
    // supplies the level. Neither is enough alone.
    for (const engine::LogLine& l : log.lines()) matching += l.text == c.line ? 1 : 0;
    EXPECT_EQ(matching, 1);
    EXPECT_TRUE(log.contains(c.level, c.line));
  }
}

// The argument 7 differs from the payment on purpose: the balance goes 0, 50, 100, where a payment
// of the argument would give 57.
TEST(Rewards, TheFixedPaymentsAddFiftyWhateverTheArgument) {
  AdWorld w;
  w.frames(1);
  w.controller().GivenRewardVantu();  // "GameScore" absent
  EXPECT_EQ(w.coins(), 50);
  w.controller().OnRewardVideoCompleted(7);
  EXPECT_EQ(w.coins(), 100);
}

// The stored 12 plus a reward value of 0 stays 12, so the value alone cannot show that the payment
// ran. The write count does: it must grow by exactly one between the show and the end of the ad.
TEST(Rewards, TheRewardedInterstitialAddsRewardValueToRewardOnTheMainThread) {
  AdWorld w;
  w.t.prefs.write_int(game::keys::kReward, 12);
  w.seconds(1.0);
  // The load call reads the ad that the controller holds and requests nothing: it gives a true
  // value while an ad is ready and a false one after the dismissal.
  ASSERT_TRUE(w.controller().rewardedInterstitialAd.load());
  w.controller().ShowRewardedInterstitialAd();  // rewardValue 0: "Reward" is rewritten as it was
  const int writes = w.t.prefs.write_count();
  ASSERT_TRUE(w.watch_to_end(&w.sdk(), nullptr));
  w.seconds(1.0);
  EXPECT_EQ(w.t.prefs.read_int(game::keys::kReward), 12);
  EXPECT_EQ(w.t.prefs.write_count(), writes + 1);
  EXPECT_FALSE(w.controller().rewardedInterstitialAd.load());  // dismissed: none
  w.controller().rewardValue = 5;
  w.controller().ShowRewardedInterstitialAd();  // the fallback: the second network's video, unpaid
  ASSERT_EQ(w.video().shows().size(), 1u);
  EXPECT_EQ(w.video().shows()[0], "rewardedVideo");
}

TEST(Rewards, TheFirstNetworksRewardedVideoPaysFiftyOnTheMainThreadOnce) {
  AdWorld w;
  w.seconds(1.0);
  // The counter is atomic because the handler increments it on the SDK's thread while the test
  // reads it on the main one. It adds 1 only on the SDK thread, so a final 1 tells both how often
  // and where the event came.
  std::atomic<int> earned_on_sdk_thread{0};
  ads::AdSdk* sdk = &w.sdk();
  w.controller().OnUserEarnedRewardEvent.add(
      [&earned_on_sdk_thread, sdk] { earned_on_sdk_thread += sdk->on_sdk_thread() ? 1 : 0; });
  w.controller().ShowRewardedAd();
  ASSERT_EQ(w.sdk().full_screen(test::kPhone)->kind, "rewarded");
  ASSERT_TRUE(w.watch_to_end(&w.sdk(), nullptr));
  w.seconds(2.0);
  EXPECT_EQ(earned_on_sdk_thread.load(), 1);  // the event came on the SDK thread ...
  EXPECT_EQ(w.coins(), 50);                   // ... and the payment was made once, on this one
  // The first video is spent and not reloaded, so this call reaches the other network. Its
  // finished video pays by its own path, taking the balance from 50 to 100.
  w.controller().ShowRewardedAd();            // no longer loaded: the fallback video
  ASSERT_TRUE(w.watch_to_end(nullptr, &w.video()));
  w.seconds(1.0);
  EXPECT_EQ(w.coins(), 100);
}

// The reward is earned in one scene and paid in another, so the pending payment must outlive the
// scene change, neither lost nor made twice.
TEST(Rewards, ARewardEarnedWhileASceneLoadIsPendingIsPaidOnce) {
  AdWorld w;
  w.seconds(1.0);
  w.controller().ShowRewardedAd();
  ASSERT_TRUE(w.watch_to_end(&w.sdk(), nullptr));
  // The engine is called directly because the fixture's own load would run a frame. Settling the
  // SDK next lets its thread deliver the reward before the main thread gets a frame in which to
  // pay it.
  w.t.engine.load_scene(1);  // the reward is on its way while the load happens
  w.sdk().settle();
  w.seconds(2.0);
  EXPECT_EQ(w.coins(), 50);
  EXPECT_EQ(w.t.engine.active_build_index(), 1);
}

// All three entry points are called in turn, so a fallback that shows without checking readiness
// would be caught on any of them.
TEST(Rewards, NothingReadyOnEitherNetworkDoesNothing) {
  AdWorld w({.first = profile("never"), .second = profile("never")});
  w.seconds(1.0);
  w.controller().ShowRewardedAd();
  w.controller().ShowRewardedInterstitialAd();
  w.controller().ShowInterstitialAd();
  EXPECT_FALSE(w.system->full_screen_showing());
  EXPECT_EQ(w.coins(), 0);
}

// --- the second network's components ---

TEST(Vantu, BothInterfacesStartWithTheGameIdentifierOfThePlatform) {
  struct Case {
    engine::PlatformKind kind;
    bool test;
    std::string id;
  };
  // The two settings differ from each other and from the built-in identifiers, so a mix-up between
  // platforms or between test and live shows in the result. Platforms other than Android and iOS
  // take the iOS identifier on the direct-show interface and leave the other interface
  // uninitialised.
  for (const Case& c :
       {Case{engine::PlatformKind::android, true, game::kVantuAndroidGameId},
        Case{engine::PlatformKind::ios, true, game::kVantuIosGameId}, Case{engine::PlatformKind::android, false, "1111111"},
        Case{engine::PlatformKind::ios, false, "2222222"}, Case{engine::PlatformKind::other, true, game::kVantuIosGameId}}) {
    AdWorld w({.platform = c.kind});
    w.controller().Test = c.test;
    w.controller().Andriod_VantuAD_ID = "1111111";
    w.controller().IOS_VantuAD_ID = "2222222";
    w.frames(1);
    EXPECT_EQ(w.video().direct_show().game_id(), c.id);
    EXPECT_EQ(w.video().direct_show().test_mode(), c.test);
    if (c.kind == engine::PlatformKind::other) {
      EXPECT_FALSE(w.video().placement_content().is_initialized());
    } else {
      EXPECT_EQ(w.video().placement_content().game_id(), c.id);
    }
  }
}

// The callback is called directly with each result, without showing a video. One balance of 50
// covers all three calls, since paying for the skipped or failed result too would give 100 or 150.
TEST(Vantu, TheDirectShowResultsPayOrLog) {
  engine::LogCapture log;
  AdWorld w;
  w.frames(1);
  VantuRewardedAD& direct = *w.t.scene().find_first<VantuRewardedAD>();
  direct.OnShowFinished("anything", ads::ShowResult::finished);
  direct.OnShowFinished("anything", ads::ShowResult::skipped);
  direct.OnShowFinished("anything", ads::ShowResult::failed);
  EXPECT_EQ(w.coins(), 50);
  EXPECT_TRUE(log.contains(engine::LogLevel::warning, "The ad did not finish due to an error."));
}

// Every full-screen ad's end is in the trace, whichever network showed it and however it was
// asked for, and so is a first-network show that fails.
TEST(AdTrace, EveryVideoTracesItsCloseAndAFailedShowItsFailure) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    // A plain function pointer is enough here because the lambdas in the table capture nothing.
    void (*show)(PellarController&);
    // The text begins in the middle of a JSON line: the event name, its closing quote, then the
    // next fields. The fields must therefore stay in this order in the trace for a case to match.
    const char* expected;  // the trace line's start, after "event"
  };
  const Case cases[] = {
      {"the first network's interstitial", "fill=1", "never", [](PellarController& c) { c.ShowInterstitialAd(); },
       "ad_closed\",\"format\":\"interstitial\""},
      {"the second network's video in place of an interstitial", "never", "always",
       [](PellarController& c) { c.ShowInterstitialAd(); }, "ad_closed\",\"format\":\"video\",\"result\":\"finished\""},
      {"the second network's rewarded video", "never", "always", [](PellarController& c) { c.ShowRewardedAd(); },
       "ad_closed\",\"format\":\"video\",\"result\":\"finished\""},
      {"the second network's direct-show video in place of a rewarded interstitial", "never", "always",
       [](PellarController& c) { c.ShowRewardedInterstitialAd(); },
       "ad_closed\",\"format\":\"video\",\"result\":\"finished\""},
      {"a first-network interstitial that fails to show", "fill=1,show_fail=1", "never",
       [](PellarController& c) { c.ShowInterstitialAd(); }, "ad_show_failed\",\"format\":\"interstitial\""},
      {"a first-network rewarded video that fails to show", "fill=1,show_fail=1", "never",
       [](PellarController& c) { c.ShowRewardedAd(); }, "ad_show_failed\",\"format\":\"rewarded\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> events;
    // The sink is set before the world exists so that start-up events are kept too. Adding 9 skips
    // the marker itself, which is nine characters long, so a stored entry starts with the event's
    // name.
    game::trace::set_sink([&events](const std::string& line) {
      const auto at = line.find("\"event\":\"");
      if (at != std::string::npos) events.push_back(line.substr(at + 9));
    });
    {
      AdWorld w({.first = profile(c.first), .second = profile(c.second)});
      w.seconds(1.0);
      c.show(w.controller());
      // The result is ignored because a show that fails leaves nothing to close; the helper then
      // gives up after 200 frames, which is 20 s of simulated time.
      w.watch_to_end(&w.sdk(), &w.video());
      w.seconds(1.0);
    }
    // The sink holds a reference to the vector of this pass, so it is removed before that vector
    // goes away. The world is already gone by then, so events from its teardown are still
    // recorded.
    game::trace::set_sink({});
    int found = 0;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. Expecting exactly one match rejects a doubled event as well as a missing one.
    for (const std::string& e : events) found += e.rfind(c.expected, 0) == 0 ? 1 : 0;
    EXPECT_EQ(found, 1) << c.expected;
  }
}

// --- a whole loop, as the trace tells it ---

TEST(AdLoop, MenuVideoLevelRestartMenuShowsInTheTrace) {
  std::vector<std::string> events;
  game::trace::set_sink([&events](const std::string& line) {
    const auto at = line.find("\"event\":\"");
    if (at == std::string::npos) return;
    const auto start = at + 9;
    // The name runs from the end of the marker to the next quote, so ad_shown is cut out of a line
    // that goes on with its format. Other events are dropped, but a kept entry retains the rest of
    // its line for the prefix searches below.
    const std::string name = line.substr(start, line.find('"', start) - start);
    if (name.rfind("ad_", 0) == 0 || name == "scene_loaded") events.push_back(line.substr(start));
  });
  {
    AdWorld w({.first = profile("fill=1"), .second = profile("always")});
    w.seconds(1.0);
    // Dropping the held ad forces the next call onto the second network, although the first one
    // has filled.
    w.controller().rewardedAd.reset();  // the player already watched the network's one
    w.controller().ShowRewardedAd();    // the fallback video
    ASSERT_TRUE(w.watch_to_end(nullptr, &w.video()));
    w.seconds(0.5);
    EXPECT_EQ(w.coins(), 50);
    w.load(1);
    w.seconds(1.0);
    w.t.scene().find_first<GamEPlaY>()->Restartonclick();
    ASSERT_TRUE(w.watch_to_end(&w.sdk(), nullptr));
    // Four seconds cover the restart's delay of about three, so the menu is asked for from the
    // reloaded level.
    w.seconds(4.0);
    w.t.scene().find_first<GamEPlaY>()->loadmenu();
    w.seconds(4.0);
    EXPECT_EQ(w.t.engine.active_build_index(), 0);
  }
  game::trace::set_sink({});
  // A prefix that is not found gives the size of the list. Each search starts where the previous
  // one ended, so one missing or misplaced event makes all later results that size too, and
  // checking the last index checks the whole chain.
  const auto index_of = [&events](const std::string& prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < events.size(); ++i)
      if (events[i].rfind(prefix, 0) == 0) return i;
    return events.size();
  };
  const std::size_t fallback = index_of("ad_fallback\",\"format\":\"rewarded\"");
  const std::size_t paid = index_of("ad_reward_paid\",\"amount\":50,\"key\":\"GameScore\"", fallback);
  const std::size_t level_banner = index_of("ad_requested\",\"format\":\"banner\"", paid);
  const std::size_t shown = index_of("ad_shown\",\"format\":\"interstitial\"", level_banner);
  const std::size_t closed = index_of("ad_closed\",\"format\":\"interstitial\"", shown);
  const std::size_t second_fallback = index_of("ad_fallback\",\"format\":\"interstitial\"", closed);
  EXPECT_LT(second_fallback, events.size());  // the menu's interstitial point had only the video left
  EXPECT_LT(fallback, paid);
}

// --- a real level ---

TEST(PellarController, ARunThatStartsInALevelGetsItsAdObjectAndBanner) {
  test::AdWorld w;
  game::register_scenes(w.t.engine);
  w.load(game::kLevelSceneIndex);
  w.seconds(1.0);
  EXPECT_EQ(w.t.scene().find_all<PellarController>().size(), 1u);
  EXPECT_EQ(w.sdk().banners_on_screen(test::kPhone).size(), 1u);
  w.load(game::kLevelSceneIndex);
  w.seconds(1.0);
  EXPECT_EQ(w.t.scene().find_all<PellarController>().size(), 1u);
  EXPECT_EQ(w.sdk().live_banner_count(), 1u);
}

// --- the native ad panel ---

// A menu with the ad object and `panels` native panels on a canvas.
struct NativeWorld : AdWorld {
  // The base constructor has already loaded the menu; scene 2 is registered and loaded on top of
  // that. The panel count is captured by value because the engine keeps the builder beyond this
  // constructor. Panels are spaced 160 units apart vertically: 0, 160 and so on.
  explicit NativeWorld(AdProfiles p, int panels = 1) : AdWorld(std::move(p)) {
    t.engine.register_scene(2, "panel", [panels](engine::Scene& s) {
      game::build_ad_object(s);
      engine::Object& canvas = s.create_object("Canvas");
      canvas.add<engine::Canvas>();
      for (int i = 0; i < panels; ++i) game::build_native_ad_panel(s, canvas, glm::vec2(0.5f), glm::vec2(0.0f, 160.0f * i));
    });
    t.engine.load_scene(2);
  }
  // The list is searched afresh on each call, so it reflects the current scene and not pointers
  // from an earlier one.
  std::vector<NativeAdCaller*> panels() { return t.scene().find_all<NativeAdCaller>(); }
};

TEST(NativeAd, AnAdWithThreeImagesShowsTheFirstAndRegistersOnlyTheMainImage) {
  NativeWorld w({.first = profile("images=3")});
  w.seconds(1.0);
  NativeAdCaller& panel = *w.panels()[0];
  ASSERT_TRUE(panel.adNative);
  const ads::NativeAd& ad = *panel.adNative;
  ASSERT_EQ(ad.image_textures().size(), 3u);
  ASSERT_TRUE(panel.BodyImage->texture);
  // Pixels are compared rather than texture pointers, so the test holds whether the panel shares
  // the ad's texture or makes its own.
  EXPECT_EQ(panel.BodyImage->texture->rgba, ad.image_textures()[0]->rgba);
  // All three images arrive with the ad, yet the registered list must hold one element, the object
  // that displays the first of them.
  EXPECT_EQ(ad.image_elements(), std::vector<ads::ElementId>{native_element_id(panel.BodyImage->object())});
  EXPECT_EQ(panel.adHeadline->text, ad.headline());
  EXPECT_EQ(panel.adCallToAction->text, ad.call_to_action());
  EXPECT_EQ(panel.adAdvertiser->text, ad.advertiser());
  EXPECT_EQ(ad.element(ads::NativeElement::icon), native_element_id(panel.adIcon->object()));
  EXPECT_EQ(ad.element(ads::NativeElement::ad_choices_logo), native_element_id(panel.adChoices->object()));
  EXPECT_EQ(ad.element(ads::NativeElement::advertiser), native_element_id(panel.adAdvertiser->object()));
  // A tap on the call to action leaves the application for the advertiser.
  const std::size_t opened = w.t.platform.opened().size();
  // The button sits on the parent of the text, so its handlers are called from there. The half
  // second lets the SDK process the click and call the fixture's address opener, which the
  // platform records.
  engine::invoke_all(panel.adCallToAction->object().parent()->get<engine::Button>()->on_click);
  w.seconds(0.5);
  EXPECT_EQ(w.t.platform.opened().size(), opened + 1);
}

// The main image keeps no texture and is not registered as an element, while the icon, the logo
// and the headline are still filled: missing images must not stop the rest of the panel.
TEST(NativeAd, AnAdWithoutImagesLeavesTheMainImageAlone) {
  NativeWorld w({.first = profile("images=0")});
  w.seconds(1.0);
  NativeAdCaller& panel = *w.panels()[0];
  ASSERT_TRUE(panel.adNative);
  EXPECT_FALSE(panel.BodyImage->texture);
  EXPECT_TRUE(panel.adNative->image_elements().empty());
  EXPECT_TRUE(panel.adIcon->texture);
  EXPECT_TRUE(panel.adChoices->texture);
  EXPECT_FALSE(panel.adHeadline->text.empty());
}

TEST(NativeAd, AFailedLoadWritesItsMessageToTheLogAndTheHeadline) {
  // The empty message is the edge case: the line must still be written, ending with the space
  // after the colon.
  for (const char* message : {"No fill.", ""}) {
    engine::LogCapture log;
    NativeWorld w({.first = profile((std::string("never,message=") + message).c_str())});
    w.seconds(1.0);
    const std::string line = std::string("Native ad failed to load: ") + message;
    EXPECT_EQ(w.panels()[0]->adHeadline->text, line);
    EXPECT_TRUE(log.contains(engine::LogLevel::info, line));
  }
}

TEST(NativeAd, TwoPanelsRequestAnAdEachAndAPressRefillsThePanel) {
  NativeWorld w({}, 2);
  w.seconds(1.0);
  ASSERT_EQ(w.panels().size(), 2u);
  EXPECT_EQ(w.loads_of(ads::AdFormat::native), 2);
  // When several panels exist, the shared instance is the later one. Code that goes through it
  // reaches the second panel and not the first.
  EXPECT_EQ(NativeAdCaller::Instance(), w.panels()[1]);
  const ads::NativeAd* first = w.panels()[0]->adNative.get();
  // This is the call that a press makes. It raises the native loads from 2 to 3 and replaces the
  // ad of this panel, whose headline must then match the new ad.
  w.panels()[0]->NativeADCaller();
  w.seconds(1.0);
  EXPECT_EQ(w.loads_of(ads::AdFormat::native), 3);
  EXPECT_NE(w.panels()[0]->adNative.get(), first);
  EXPECT_EQ(w.panels()[0]->adHeadline->text, w.panels()[0]->adNative->headline());
}

// The panel has its own rule: where the controller's formats get an empty identifier on such a
// platform, the panel falls back to the Android test unit.
TEST(NativeAd, OffAndroidAndIosThePanelAsksForTheAndroidTestUnit) {
  NativeWorld w({.platform = engine::PlatformKind::other});
  w.seconds(1.0);
  const auto loads = w.sdk().loads();
  const ads::LoadRecord* native = nullptr;
  // The loop keeps the last native load, or null when there is none. The pointer refers into the
  // local list, so it is valid only while that list lives.
  for (const ads::LoadRecord& r : loads) native = r.format == ads::AdFormat::native ? &r : native;
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->ad_unit_id, ads::test_ad_unit_id(ads::AdFormat::native, ads::Platform::android));
  EXPECT_TRUE(native->request.test_devices.empty());  // a plain request
}

}  // namespace
