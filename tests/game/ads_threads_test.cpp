// The ad controller while the SDKs deliver on their own threads: rewards paid exactly once
// across scene loads, and events arriving while the main thread runs its frames (run under the
// thread sanitizer with the other threaded programs).

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ad_fixture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/widgets.hpp"
#include "game/NativeAdCaller.hpp"
#include "game/coins.hpp"
#include "game/content/native_ad_panel.hpp"
#include "game/trace.hpp"

namespace {

using test::AdWorld;
using test::profile;

// Shows a rewarded video (the first network's or the fallback) and watches it to its end.
// False when nothing showed (nothing loaded, or the show failed).
bool watch_one_video(AdWorld& w) {
  PellarController& ads = w.controller();
  if (!ads.rewardedAd || !ads.rewardedAd->is_loaded()) ads.RequestAndLoadRewardedAd();
  ads.ShowRewardedAd();
  if (!w.system->full_screen_showing()) {
    w.frames(1);
    return false;
  }
  return w.watch_to_end(&w.sdk(), &w.video());
}

TEST(AdThreads, AThousandFinishedVideosUnderAFlakyNetworkPayFiftyEachAcrossSceneLoads) {
  engine::LogCapture quiet;  // the failed shows write their lines
  AdWorld w({.first = profile("flaky"), .second = profile("flaky")});
  w.frame_seconds = 0.5;
  w.seconds(2.0);
  int finished = 0;
  int attempts = 0;
  while (finished < 1000 && attempts < 20000) {
    ++attempts;
    if (!watch_one_video(w)) continue;
    ++finished;
    // The reward is still on its way (or waiting in the queue) when the next scene loads.
    w.t.engine.load_scene(finished % 2);
    w.frames(1);
  }
  w.seconds(2.0);
  ASSERT_EQ(finished, 1000);
  EXPECT_EQ(w.t.prefs.read_int(game::keys::kGameScore), 50 * finished);
  EXPECT_EQ(w.t.scene().find_all<PellarController>().size(), 1u);
}

TEST(AdThreads, EventsArriveWhileTheMainThreadRunsFramesAndSpendsCoins) {
  engine::LogCapture quiet;
  AdWorld w({.first = profile("flaky,latency=0.05"), .second = profile("latency=0.05")});
  int payments = 0;  // the trace line follows each payment, on the main thread
  game::trace::set_sink([&payments](const std::string& line) {
    if (line.find("ad_reward_paid") != std::string::npos && line.find("GameScore") != std::string::npos) ++payments;
  });
  std::atomic<int> earned{0};
  w.controller().OnUserEarnedRewardEvent.add([&earned] { ++earned; });
  w.frame_seconds = 0.05;
  w.seconds(1.0);
  int spent = 0;
  for (int round = 0; round < 200; ++round) {
    PellarController& ads = w.controller();
    ads.RequestBannerAd();
    ads.RequestAndLoadRewardedAd();
    ads.RequestAndLoadRewardedInterstitialAd();
    // The SDK thread answers while these frames run: no settling, the threads race.
    for (int i = 0; i < 4; ++i) {
      w.clock->advance(w.frame_seconds);
      if (round % 3 == 0) ads.ShowRewardedInterstitialAd();
      if (game::add_coins(w.t.prefs, 1)) ++spent;
      w.t.frame(w.frame_seconds);
    }
    ads.ShowRewardedAd();
    for (int k = 0; k < 5 && w.system->full_screen_showing(); ++k) w.watch_to_end(&w.sdk(), &w.video());
    if (round % 10 == 0) w.t.engine.load_scene(round % 20 == 0 ? 1 : 0);
  }
  w.seconds(2.0);
  game::trace::set_sink({});
  EXPECT_GT(earned.load(), 0);
  EXPECT_GE(payments, earned.load());
  // Every payment of 50 landed on top of the main thread's own writes: nothing was lost.
  EXPECT_EQ(w.t.prefs.read_int(game::keys::kGameScore), spent + 50 * payments);
}

TEST(AdThreads, NativeAdsArriveWhileTheFramesRunAndOnlyTheMainThreadFillsThePanel) {
  engine::LogCapture quiet;  // the failed loads write their lines
  AdWorld w({.first = profile("flaky,latency=0.05,images=2")});
  w.t.engine.register_scene(2, "panel", [](engine::Scene& s) {
    engine::Object& canvas = s.create_object("Canvas");
    canvas.add<engine::Canvas>();
    game::build_native_ad_panel(s, canvas, glm::vec2(0.5f), glm::vec2(0.0f));
  });
  w.load(2);
  w.frame_seconds = 0.05;
  NativeAdCaller* panel = w.t.scene().find_first<NativeAdCaller>();
  ASSERT_NE(panel, nullptr);
  for (int round = 0; round < 300; ++round) {
    panel->NativeADCaller();
    for (int i = 0; i < 2; ++i) {
      w.clock->advance(w.frame_seconds);
      w.t.frame(w.frame_seconds);  // no settling: the SDK thread answers meanwhile
    }
  }
  w.seconds(1.0);
  const std::string& headline = panel->adHeadline->text;
  if (panel->adNative) {
    EXPECT_TRUE(headline == panel->adNative->headline() || headline.rfind("Native ad failed to load: ", 0) == 0);
  } else {
    EXPECT_EQ(headline.rfind("Native ad failed to load: ", 0), 0u);
  }
}

}  // namespace
