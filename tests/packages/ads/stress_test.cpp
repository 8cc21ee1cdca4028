// Many loads and shows under a flaky network while the SDK threads deliver events and the main
// thread runs frames: every load is answered once, every reward belongs to an ad watched to
// its end, and the thread sanitizer sees no race. Bounded by frame counts, never by sleeps.

#include <gtest/gtest.h>

#include <atomic>

#include "ads/video_sdk.hpp"
#include "ads_fixture.hpp"

using namespace ads;

namespace {

TEST(AdsStress, ManyLoadsAndShowsWhileTheMainThreadRunsFrames) {
  const NetworkProfile profile = parse_network_profile("flaky,latency=0.05,seconds=0.1").value();
  auto clock = std::make_shared<ManualClock>();
  AdSdk sdk({.profile = profile, .seed = 3, .clock = clock});
  VideoSdk video({.profile = profile, .seed = 4, .clock = clock});
  ASSERT_TRUE(video.placement_content().initialize("1234567", true).ok());

  // Counted on the main thread only: every handler hands its event over through the queue.
  int loaded = 0, failed = 0, opened = 0, closed = 0, rewards = 0, show_failures = 0, banner_answers = 0;
  int video_finished = 0, video_skipped = 0, video_failed = 0;
  bool busy = false;  // the rewarded ad waits for the answer to its last load or show
  std::atomic<int> handed_over{0};
  auto on_main = [&](int& counter, bool ends_wait) {
    return [&sdk, &handed_over, &counter, &busy, ends_wait] {
      ++handed_over;
      sdk.main_thread_queue().post([&counter, &busy, ends_wait] {
        ++counter;
        if (ends_wait) busy = false;
      });
    };
  };
  RewardedAd ad(sdk, test_ad_unit_id(AdFormat::rewarded, Platform::android));
  ad.set_events({
      .loaded = on_main(loaded, true),
      .failed_to_load = [f = on_main(failed, true)](const std::string&) { f(); },
      .opening = on_main(opened, false),
      .closed = on_main(closed, true),
      .failed_to_show = [f = on_main(show_failures, true)](const std::string&) { f(); },
      .user_earned_reward = [f = on_main(rewards, false)](const Reward&) { f(); },
  });
  const auto banner_answer = on_main(banner_answers, false);
  const AdEvents banner_events{.loaded = banner_answer,
                               .failed_to_load = [banner_answer](const std::string&) { banner_answer(); }};

  constexpr int kFrames = 8000;
  int loads = 0, shows = 0, banner_loads = 0, watched_to_end = 0, video_shows = 0;
  std::unique_ptr<Banner> banner;
  for (int frame = 0; frame < kFrames; ++frame) {
    clock->advance(0.02);  // the SDK threads run what is due while this frame goes on
    if (frame % 5 == 0) {  // now and then the SDK threads catch up, so that they never fall far behind
      sdk.settle();
      video.settle();
    }
    sdk.main_thread_queue().run_pending();
    video.main_thread_queue().run_pending();

    if (frame % 7 == 0) {  // a banner replaced now and then, as each level does
      banner = std::make_unique<Banner>(sdk, BannerDef{.ad_unit_id = test_ad_unit_id(AdFormat::banner, Platform::ios)});
      banner->set_events(banner_events);
      banner->load({});
      ++banner_loads;
    }
    const bool screen_free = !sdk.is_showing_full_screen() && !video.is_showing_full_screen();
    if (screen_free && !busy) {
      busy = true;
      if (ad.is_loaded()) {
        ad.show();
        ++shows;
      } else {
        ad.load({});
        ++loads;
      }
    }
    if (screen_free && frame % 2 == 0 && video.placement_content().is_ready("rewardedVideo")) {
      video.placement_content().show(*video.placement_content().content("rewardedVideo"), {.on_finish = [&](ShowResult r) {
        (r == ShowResult::finished ? video_finished : r == ShowResult::skipped ? video_skipped : video_failed)++;
      }});
      ++video_shows;
    }
    // The player closes when offered and skips now and then.
    if (const auto view = sdk.full_screen({.width_px = 800, .height_px = 480})) {
      if (view->skip_offered && frame % 16 == 0) sdk.press(FullScreenControl::skip);
      else if (view->close_offered && sdk.press(FullScreenControl::close)) ++watched_to_end;
    }
    if (const auto view = video.full_screen({.width_px = 800, .height_px = 480})) {
      if (view->skip_offered && frame % 16 == 0) video.press(FullScreenControl::skip);
      else if (view->close_offered) video.press(FullScreenControl::close);
    }
  }
  // Let everything due arrive, the player close what still shows, then run the last queues.
  clock->advance(1.0);
  if (sdk.press(FullScreenControl::close)) ++watched_to_end;
  video.press(FullScreenControl::close);
  sdk.settle();
  video.settle();
  while (sdk.main_thread_queue().run_pending() + video.main_thread_queue().run_pending() > 0) {
  }

  EXPECT_GT(loads, 500);
  EXPECT_GT(shows, 100);
  EXPECT_GT(video_shows, 100);
  EXPECT_EQ(loaded + failed, loads) << "each load answered exactly once";
  EXPECT_GT(failed, 0);
  EXPECT_EQ(opened + show_failures, shows);
  EXPECT_GT(show_failures, 0);
  EXPECT_EQ(closed, opened);
  EXPECT_EQ(rewards, watched_to_end) << "exactly the ads watched to the end paid";
  EXPECT_GT(rewards, 0);
  EXPECT_LT(rewards, opened) << "some were skipped";
  // A replaced banner hears nothing more of its load.
  EXPECT_LE(banner_answers, banner_loads);
  EXPECT_GT(banner_answers, 0);
  EXPECT_EQ(video_finished + video_skipped + video_failed, video_shows);
  EXPECT_GT(video_finished, 0);
  EXPECT_GT(video_skipped, 0);
  EXPECT_EQ(handed_over.load(), loaded + failed + opened + closed + rewards + show_failures + banner_answers);
}

}  // namespace
