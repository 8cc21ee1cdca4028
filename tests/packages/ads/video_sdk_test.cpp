// The second network's simulated video SDK: readiness, content kinds, show results delivered
// on the main thread through its own queue, and the direct-show interface with listeners.

#include <gtest/gtest.h>

#include <thread>

#include "ads/video_sdk.hpp"

using namespace ads;

namespace {

// Drives the simulated video SDK with a hand-moved clock through its two interfaces,
// placement_content() and direct_show(). A typical test initialises one interface, lets the load
// latency pass, shows a placement, presses a control and reads what the callbacks heard.
// VideoFixture::frame() carries the events: callbacks queued by a call are heard only once a later
// frame runs the main thread's queue. The last test does without the fixture and its SDK thread,
// and delivers what is due by hand.
constexpr const char* kGameId = "1234567";
// Read from the default profile, so that the waits below follow when its values change.
const double kLatency = default_profile().load_latency_seconds;
const double kSeconds = default_profile().ad_seconds;

struct VideoFixture {
  explicit VideoFixture(VideoSdkDef def = {}) : clock(std::make_shared<ManualClock>()), sdk(with_clock(std::move(def))) {}
  // Overwrites any clock already in the definition, so that time in the SDK moves only when the
  // test moves it.
  VideoSdkDef with_clock(VideoSdkDef def) {
    def.clock = clock;
    return def;
  }
  // One frame: time moves on, the SDK thread catches up, the main thread runs what was handed over.
  void frame(double seconds) {
    // The order matters: time must move before anything new is due, and settle() must let the SDK
    // thread hand its events over before the queue runs. Running the queue first would leave this
    // frame's callbacks to the next one.
    clock->advance(seconds);
    sdk.settle();
    sdk.main_thread_queue().run_pending();
  }
  // Must stay declared before sdk: members are built in this order, and with_clock() reads clock
  // while sdk is being built.
  std::shared_ptr<ManualClock> clock;
  VideoSdk sdk;
};

TEST(VideoSdk, ThePlacementContentInterfaceExistsOnPhonesOnly) {
  for (auto [platform, supported] :
       {std::pair{Platform::android, true}, std::pair{Platform::ios, true}, std::pair{Platform::other, false}}) {
    VideoFixture f({.platform = platform});
    EXPECT_EQ(f.sdk.placement_content().is_supported(), supported);
    const engine::Status status = f.sdk.placement_content().initialize(kGameId, true);
    EXPECT_EQ(status.ok(), supported);
    // Runs on the unsupported platform too, to show that waiting does not make a placement ready
    // after a failed initialisation.
    f.frame(kLatency);
    EXPECT_EQ(f.sdk.placement_content().is_ready("video"), supported) << "unsupported: never ready";
  }
}

TEST(VideoSdk, PlacementsBecomeReadyOnlyAfterInitialisationAndTheLatency) {
  VideoFixture f;
  // Far longer than the latency, so the check below shows that the load starts with initialisation
  // and not with the SDK's construction.
  f.frame(10);
  EXPECT_FALSE(f.sdk.placement_content().is_ready("rewardedVideo"));
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, true).ok());
  EXPECT_EQ(f.sdk.placement_content().game_id(), kGameId);
  EXPECT_TRUE(f.sdk.placement_content().test_mode());
  f.frame(kLatency * 0.5);
  EXPECT_FALSE(f.sdk.placement_content().is_ready("rewardedVideo"));
  // The second half completes the latency, and the placements must be ready in this very frame,
  // not one later.
  f.frame(kLatency * 0.5);
  EXPECT_TRUE(f.sdk.placement_content().is_ready("rewardedVideo"));
  EXPECT_TRUE(f.sdk.placement_content().is_ready("video"));
  // A name that is no placement is simply not ready; asking for it is no error.
  EXPECT_FALSE(f.sdk.placement_content().is_ready("elsewhere"));
}

TEST(VideoSdk, RefusesWhatIsNotAGameIdentifier) {
  VideoFixture f;
  // Empty, one digit short of kGameId, and the right length with a letter inside.
  for (const char* bad : {"", "123456", "12345a7"}) {
    const engine::Status status = f.sdk.placement_content().initialize(bad, true);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().message.find("is not a game identifier"), std::string::npos);
  }
  EXPECT_FALSE(f.sdk.placement_content().is_initialized());
}

TEST(VideoSdk, ContentIsAShowableAdSomethingElseOrNothing) {
  VideoFixture f({.placements = {{"video", ContentKind::showable_ad}, {"promo", ContentKind::other}}});
  EXPECT_EQ(f.sdk.placement_content().content("video"), nullptr) << "nothing before initialisation";
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, false).ok());
  f.frame(kLatency);
  // content() gives a pointer that is null before initialisation and for unknown names, so it is
  // dereferenced only after both are ruled out.
  EXPECT_TRUE(f.sdk.placement_content().content("video")->is_showable_ad());
  EXPECT_EQ(f.sdk.placement_content().content("promo")->kind(), ContentKind::other);
  EXPECT_EQ(f.sdk.placement_content().content("nowhere"), nullptr);
  // Other content is never shown.
  f.sdk.placement_content().show(*f.sdk.placement_content().content("promo"), {});
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
}

struct ResultCase {
  const char* name;
  FullScreenControl control;
  double watch;  // seconds watched before the control
  ShowResult result;
};

class ShowResults : public testing::TestWithParam<ResultCase> {};

TEST_P(ShowResults, ReachTheFinishCallbackOnTheMainThread) {
  const ResultCase& c = GetParam();
  VideoFixture f;
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, true).ok());
  f.frame(kLatency);
  std::vector<std::string> heard;  // main thread only: a data race here is what TSan would catch
  const std::thread::id main = std::this_thread::get_id();
  bool on_main = true;
  f.sdk.placement_content().show(*f.sdk.placement_content().content("rewardedVideo"),
                                 {.on_start = [&] { heard.push_back("start"); },
                                  .on_finish =
                                      [&](ShowResult result) {
                                        heard.push_back(show_result_name(result));
                                        // Once false it stays false, so a single callback on
                                        // another thread fails the test.
                                        on_main = on_main && std::this_thread::get_id() == main;
                                      }});
  EXPECT_TRUE(heard.empty()) << "callbacks wait for the main thread's next frame";
  // Delivers the queued start and plays the video for the row's time in one step.
  f.frame(c.watch);
  ASSERT_TRUE(f.sdk.is_showing_full_screen());
  const FullScreenView view = *f.sdk.full_screen({.width_px = 800, .height_px = 480});
  EXPECT_EQ(view.kind, "video");
  EXPECT_EQ(view.source, "rewardedVideo");
  EXPECT_TRUE(f.sdk.press(c.control));
  // The press was accepted, but its result is only queued so far, so the start is still all that
  // was heard.
  EXPECT_EQ(heard, std::vector<std::string>{"start"});
  // No time passes; the frame is there only to run the queued finish callback.
  f.frame(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", show_result_name(c.result)}));
  EXPECT_TRUE(on_main);
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
}

// The first row watches the full length, when close is on offer; the second leaves after one
// second, while skip still is. The last argument names the tests after the rows instead of
// numbering them, so the names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(VideoSdk, ShowResults,
                         testing::Values(ResultCase{"watched_to_the_end", FullScreenControl::close, kSeconds,
                                                    ShowResult::finished},
                                         ResultCase{"skipped", FullScreenControl::skip, 1.0, ShowResult::skipped}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(VideoSdk, AShowThatCannotPlayFinishesAsFailed) {
  VideoFixture f({.profile = parse_network_profile("show_fail=1").value()});
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, true).ok());
  std::vector<ShowResult> results;
  // Content can be fetched before it is ready, and the same object serves both shows.
  const auto content = f.sdk.placement_content().content("video");
  f.sdk.placement_content().show(*content, {.on_finish = [&](ShowResult r) { results.push_back(r); }});  // not ready
  f.frame(kLatency);
  f.sdk.placement_content().show(*content, {.on_finish = [&](ShowResult r) { results.push_back(r); }});  // fails
  f.frame(0);
  // Both causes end in the same result: the first show came before the latency had passed, the
  // second met a failure rate of 1. Each answers its own callback once.
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::failed, ShowResult::failed}));
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
}

TEST(VideoSdk, CloseWaitsForTheEndAndSkipIsOfferedOnlyBeforeIt) {
  VideoFixture f;
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, true).ok());
  f.frame(kLatency);
  f.sdk.placement_content().show(*f.sdk.placement_content().content("video"));
  // A control that is not on offer makes press() return false and leaves the video playing, as the
  // accepted close at the end shows.
  EXPECT_FALSE(f.sdk.press(FullScreenControl::close));
  // Exactly the video's length, at which the offer changes over from skip to close.
  f.frame(kSeconds);
  EXPECT_FALSE(f.sdk.press(FullScreenControl::skip));
  EXPECT_TRUE(f.sdk.full_screen({})->close_offered);
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
}

TEST(VideoSdk, AShownPlacementLoadsAnew) {
  VideoFixture f;
  ASSERT_TRUE(f.sdk.placement_content().initialize(kGameId, true).ok());
  f.frame(kLatency);
  f.sdk.placement_content().show(*f.sdk.placement_content().content("video"));
  // Readiness is lost within show() itself, with no frame in between.
  EXPECT_FALSE(f.sdk.placement_content().is_ready("video"));
  // The video is never closed here, so the new load must start with the show and not wait for the
  // close.
  f.frame(kLatency);
  EXPECT_TRUE(f.sdk.placement_content().is_ready("video"));
}

TEST(VideoSdk, ANetworkThatNeverFillsIsNeverReady) {
  VideoFixture f({.profile = parse_network_profile("never").value()});
  ASSERT_TRUE(f.sdk.direct_show().initialize(kGameId, true).ok());
  // Twenty latencies, so that a placement filled by some later load would show up too.
  for (int i = 0; i < 20; ++i) f.frame(kLatency);
  EXPECT_FALSE(f.sdk.direct_show().is_ready());
}

TEST(DirectShow, ReportsTheDefaultPlacementAndTellsItsListeners) {
  VideoFixture f;
  std::vector<std::string> heard;
  const ListenerId id = f.sdk.direct_show().add_listener(
      {.on_ready = [&](const std::string& p) { heard.push_back("ready " + p); },
       .on_error = [&](const std::string& m) { heard.push_back("error " + m); },
       .on_start = [&](const std::string& p) { heard.push_back("start " + p); },
       .on_finish = [&](const std::string& p, ShowResult r) { heard.push_back(p + " " + show_result_name(r)); }});
  // Too early on purpose: the listener must hear one error and neither a start nor a finish.
  f.sdk.direct_show().show("rewardedVideo");
  f.frame(0);
  EXPECT_EQ(heard, std::vector<std::string>{"error The video SDK is not initialised."});
  heard.clear();
  EXPECT_FALSE(f.sdk.direct_show().is_ready());
  ASSERT_TRUE(f.sdk.direct_show().initialize("7654321", false).ok());
  EXPECT_FALSE(f.sdk.placement_content().is_initialized()) << "each interface is initialised for itself";
  f.frame(kLatency);
  EXPECT_TRUE(f.sdk.direct_show().is_ready());
  // Compared as a whole list, so the order in which the placements report is checked too.
  EXPECT_EQ(heard, (std::vector<std::string>{"ready rewardedVideo", "ready video"}));
  heard.clear();
  f.sdk.direct_show().show("rewardedVideo");
  // One step covers the whole video and also the shorter latency of the reload, which is why
  // "ready" comes between the start and the finish below.
  f.frame(kSeconds);
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
  f.frame(0);
  // The shown placement loaded anew while the video played.
  EXPECT_EQ(heard, (std::vector<std::string>{"start rewardedVideo", "ready rewardedVideo", "rewardedVideo finished"}));
  f.sdk.direct_show().remove_listener(id);
  heard.clear();
  f.frame(kLatency);
  f.sdk.direct_show().show("video");
  f.frame(1);
  EXPECT_TRUE(heard.empty());
  // Shows that the second video did run, so the silence above comes from the removed listener.
  // show() was called three times, but the call before initialisation is not listed.
  EXPECT_EQ(f.sdk.shows(), (std::vector<std::string>{"rewardedVideo", "video"}));
}

TEST(DirectShow, ABadGameIdentifierIsReportedToListeners) {
  VideoFixture f;
  std::vector<std::string> heard;
  f.sdk.direct_show().add_listener({.on_error = [&](const std::string& m) { heard.push_back(m); }});
  EXPECT_FALSE(f.sdk.direct_show().initialize("", true).ok());
  // initialize() has already returned the error; listeners get it through the queue, so they need
  // a frame.
  f.frame(0);
  // ASSERT, because the next line reads heard[0].
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NE(heard[0].find("'' is not a game identifier"), std::string::npos);
}

TEST(VideoSdk, WithoutAThreadOfItsOwnLoadsOnlyFromTheFrame) {
  auto clock = std::make_shared<ManualClock>();
  // Built without the fixture, whose frame() also settles the SDK; here the clock must be able to
  // move with nothing delivered.
  VideoSdk sdk({.clock = clock, .own_thread = false});
  ASSERT_TRUE(sdk.placement_content().initialize(kGameId, true).ok());
  clock->advance(kLatency);
  // The load is due by now, but nothing has run it; deliver_due() then does so within the call,
  // and the placement is ready at once.
  EXPECT_FALSE(sdk.placement_content().is_ready("video"));
  sdk.deliver_due();
  EXPECT_TRUE(sdk.placement_content().is_ready("video"));
}

}  // namespace
