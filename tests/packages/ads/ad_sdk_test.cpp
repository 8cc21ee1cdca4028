// The first network's simulated SDK: loads answered on its own thread after the latency, the
// main-thread queue, identifiers, banners at every named size and position, full-screen ads
// with their countdown and controls, rewards, native ads.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "ads_fixture.hpp"
#include "web_skips.hpp"

using namespace ads;
using ads_test::Recorder;
using ads_test::SdkFixture;
using Events = std::vector<std::string>;

namespace {

// Waits below are multiples of these numbers, so a changed default latency or ad length moves the
// tests along with it. Tests that parse their own profile text still wait by this latency, which
// holds as long as their text sets no latency itself.
const NetworkProfile kProfile = default_profile();

TEST(AdSdk, ALoadAnswersAfterTheLatencyOnTheSdkThread) {
  SdkFixture f;
  Recorder events;
  InterstitialAd ad(f.sdk, f.id(AdFormat::interstitial));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load(AdRequest{});
  // The two advances split one latency into 0.9 and 0.1 of it. The first must deliver nothing, and
  // the second lands on the due time itself, so an answer counts as due at its deadline and not
  // only past it.
  f.advance(kProfile.load_latency_seconds * 0.9);
  EXPECT_TRUE(events.events().empty());
  EXPECT_FALSE(ad.is_loaded());
  f.advance(kProfile.load_latency_seconds * 0.1);
  EXPECT_EQ(events.events(), (Events{"loaded"}));
  EXPECT_TRUE(events.all_on_sdk_thread());
  EXPECT_TRUE(ad.is_loaded());
}

TEST(AdSdk, TheInitialisationCompletesOnTheSdkThreadAndStoresTheSettings) {
  SdkFixture f;
  f.sdk.set_ios_app_pause_on_background(true);
  f.sdk.set_request_configuration({.child_directed = ChildDirectedTag::unspecified,
                                   .test_device_ids = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}});
  Recorder events;
  // The callback asks on_sdk_thread() while it runs, because the recorder can only report on the
  // thread from what each entry was given at that moment.
  f.sdk.initialize([&](const InitializationStatus& status) {
    events.add("complete " + std::to_string(status.adapters.size()), f.sdk.on_sdk_thread());
  });
  // initialize() returns before its work is done. The flag turns true only with the completion,
  // one initialisation latency later.
  EXPECT_FALSE(f.sdk.is_initialized());
  f.advance(kProfile.init_latency_seconds);
  EXPECT_EQ(events.events(), (Events{"complete 1"}));
  EXPECT_TRUE(events.all_on_sdk_thread());
  EXPECT_TRUE(f.sdk.is_initialized());
  EXPECT_EQ(f.sdk.initialize_calls(), 1);
  EXPECT_TRUE(f.sdk.ios_app_pause_on_background());
  EXPECT_EQ(f.sdk.request_configuration().test_device_ids.size(), 2u);
  EXPECT_EQ(f.sdk.request_configuration().child_directed, ChildDirectedTag::unspecified);
}

TEST(AdSdk, EachLoadKeepsItsRequestAsBuilt) {
  SdkFixture f;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.load(AdRequest{}
              .add_test_device("SIMULATOR")
              .add_test_device("FEDCBA9876543210FEDCBA9876543210")
              .add_keyword("shooter")
              .set_child_directed(false)
              .add_extra("color_bg", "9B30FF"));
  // The record exists as soon as load() returns: the clock has not moved and no answer has come.
  const std::vector<LoadRecord> loads = f.sdk.loads();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].format, AdFormat::rewarded);
  EXPECT_EQ(loads[0].request.test_devices, (std::vector<std::string>{"SIMULATOR", "FEDCBA9876543210FEDCBA9876543210"}));
  EXPECT_EQ(loads[0].request.keywords, std::vector<std::string>{"shooter"});
  // The optional holds false rather than being empty, so an explicit "not child-directed" stays
  // distinct from a request that never set the tag.
  EXPECT_EQ(loads[0].request.child_directed, std::optional<bool>(false));
  EXPECT_EQ(loads[0].request.extra("color_bg"), std::optional<std::string>("9B30FF"));
}

TEST(MainThreadQueue, RunsStepsOnTheCallingThreadInHandOverOrderOncePerFrame) {
  SdkFixture f;
  std::vector<std::string> ran;  // main thread only
  const std::thread::id main = std::this_thread::get_id();
  bool all_on_main = true;
  InterstitialAd first(f.sdk, f.id(AdFormat::interstitial));
  InterstitialAd second(f.sdk, f.id(AdFormat::interstitial));
  // Builds handlers whose loaded event does no work itself and only posts a step. The name is
  // captured by value because the parameter is gone when this lambda returns, long before the
  // event arrives; the rest are references to locals of the test.
  auto hand_over = [&](std::string name) {
    return AdEvents{.loaded = [&, name] {
      f.sdk.main_thread_queue().post([&, name] {
        ran.push_back(name);
        all_on_main = all_on_main && std::this_thread::get_id() == main;
        // A step handed over while the queue runs waits for the next frame.
        f.sdk.main_thread_queue().post([&, name] { ran.push_back(name + " again"); });
      });
    }};
  };
  first.set_events(hand_over("first"));
  second.set_events(hand_over("second"));
  first.load({});
  second.load({});
  f.advance(kProfile.load_latency_seconds);
  EXPECT_TRUE(ran.empty()) << "nothing runs before the frame empties the queue";
  // run_pending() returns how many steps it ran. The first call runs the two posted by the
  // handlers and leaves the two they post in turn, the second call runs those, and the third finds
  // nothing: 2, 2, 0.
  EXPECT_EQ(f.sdk.main_thread_queue().run_pending(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(f.sdk.main_thread_queue().run_pending(), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first again", "second again"}));
  EXPECT_EQ(f.sdk.main_thread_queue().run_pending(), 0u);
  EXPECT_TRUE(all_on_main);
}

TEST(MainThreadQueue, KeepsTheOrderOfStepsHandedOverFromSeveralThreads) {
  SKIP_WITHOUT_THREADS();
  MainThreadQueue queue;
  std::vector<int> ran;
  static constexpr int kPerThread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Each value encodes its thread and its place: thread 2's step 7 is 2 * 500 + 7 = 1007,
      // which gives back 1007 / 500 = 2 and 1007 % 500 = 7. The steps run on the thread that calls
      // run_pending(), so the vector needs no lock although four threads post.
      for (int i = 0; i < kPerThread; ++i) queue.post([&ran, t, i] { ran.push_back(t * kPerThread + i); });
    });
  // The counts returned by each call add up to 2000 only when every posted step has run, so by the
  // time of the joins the threads have nothing more to post.
  std::size_t total = 0;
  while (total < 4 * kPerThread) total += queue.run_pending();  // frames while the others post
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(ran.size(), std::size_t{4 * kPerThread});
  // Each thread's steps run in the order that thread handed them over.
  std::vector<int> last(4, -1);
  // Only the order within one thread is checked, since steps of different threads may interleave
  // freely. Starting from -1 lets step 0 pass, and the strict comparison also rejects a step that
  // ran twice.
  for (int value : ran) {
    EXPECT_GT(value % kPerThread, last[value / kPerThread]);
    last[value / kPerThread] = value % kPerThread;
  }
}

// One row of the profile table. The name becomes part of the test's name, so it is limited to
// letters, digits and underscores.
struct ProfileCase {
  const char* name;
  const char* profile;
  // Seconds on the manual clock, counted from the load.
  double wait;
  const char* expected;  // the one event after `wait`, or "" for none yet
};

class Profiles : public testing::TestWithParam<ProfileCase> {};

TEST_P(Profiles, DecideWhatALoadAnswersAndWhen) {
  const ProfileCase& c = GetParam();
  auto profile = parse_network_profile(c.profile);
  // A profile that does not parse ends the test here with the parser's own message, before value()
  // is used.
  ASSERT_TRUE(profile.ok()) << profile.error().message;
  SdkFixture f(profile.value());
  Recorder events;
  Banner banner(f.sdk, {.ad_unit_id = f.id(AdFormat::banner)});
  banner.set_events(ads_test::recording_events(events, f.sdk));
  banner.load({});
  f.advance(c.wait);
  // A first character of zero means the empty string, which stands for an empty event list.
  // Without this case the expected list would hold one empty event and never match a load that is
  // still pending.
  EXPECT_EQ(events.events(), c.expected[0] ? Events{c.expected} : Events{});
}

// The slow and the 2.5 second profiles each appear twice, just before and exactly at their latency
// (5.9 and 6.0, 2.4 and 2.5), which pins the moment of the answer from both sides. The message row
// shows that the text after "message=" may contain a space and replaces the default failure text.
INSTANTIATE_TEST_SUITE_P(
    AdSdk, Profiles,
    testing::Values(ProfileCase{"always", "always", 0.3, "loaded"},
                    ProfileCase{"never", "never", 0.3, "failed to load: No fill."},
                    ProfileCase{"slow_not_yet", "slow", 5.9, ""}, ProfileCase{"slow", "slow", 6.0, "loaded"},
                    ProfileCase{"message", "never,message=Server busy.", 0.3, "failed to load: Server busy."},
                    ProfileCase{"latency", "fill=1,latency=2.5", 2.5, "loaded"},
                    ProfileCase{"latency_not_yet", "fill=1,latency=2.5", 2.4, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AdSdk, AFlakyNetworkFillsAboutHalfTheLoadsTheSameWayForTheSameSeed) {
  // Runs 200 loads under one seed and returns a character per ad in creation order, 1 for filled
  // and 0 for not. Comparing whole strings checks which loads filled, not just how many.
  auto fills = [](std::uint64_t seed) {
    SdkFixture f(parse_network_profile("flaky").value(), seed);
    Recorder events;
    // The ads are held by pointer so that the growing vector moves only the pointers and each ad
    // stays at its address while its load is pending.
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 200; ++i) {
      ads.push_back(std::make_unique<InterstitialAd>(f.sdk, f.id(AdFormat::interstitial)));
      ads.back()->set_events(ads_test::recording_events(events, f.sdk));
      ads.back()->load({});
    }
    // All loads were requested at the same clock time, so one latency answers every one of them.
    f.advance(f.sdk.profile().load_latency_seconds);
    std::string pattern;
    for (const auto& ad : ads) pattern += ad->is_loaded() ? '1' : '0';
    // Filled or not, each load reports exactly one event, hence 200 whatever the pattern.
    EXPECT_EQ(events.events().size(), 200u);
    return pattern;
  };
  const std::string a = fills(7);
  EXPECT_EQ(a, fills(7));
  EXPECT_NE(a, fills(8));
  const auto filled = std::count(a.begin(), a.end(), '1');
  // About 100 of 200 are expected at even odds. For independent loads the standard deviation is
  // about 7, so 70 to 130 leaves roughly four of them on each side.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

TEST(AdUnits, EachFormatAndPhonePlatformHasItsOwnTestIdentifierAndOtherPlatformsNone) {
  std::vector<std::string> seen;
  for (AdFormat format :
       {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded, AdFormat::rewarded_interstitial, AdFormat::native}) {
    for (Platform platform : {Platform::android, Platform::ios}) {
      const std::string id = test_ad_unit_id(format, platform);
      EXPECT_FALSE(id.empty());
      // The identifier leads back to its format, the lookup that lets a load tell a unit of the
      // wrong format from an unknown one.
      EXPECT_EQ(test_ad_unit_format(id), format);
      // Counted before the identifier is added, so any hit is a duplicate from an earlier format
      // or platform.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << id;
      seen.push_back(id);
    }
    // A platform without test units yields an empty string instead of an error; the failure comes
    // later, when something is loaded with it, as the "empty" row of the identifier cases shows.
    EXPECT_EQ(test_ad_unit_id(format, Platform::other), "");
  }
}

struct IdentifierCase {
  const char* name;
  // An owning string, because some rows are computed by test_ad_unit_id() and would otherwise
  // point into a temporary.
  std::string id;
  const char* message;  // the failure's message, or "" for a load that fills
};

class Identifiers : public testing::TestWithParam<IdentifierCase> {};

TEST_P(Identifiers, AreCheckedBeforeTheNetworkFills) {
  const IdentifierCase& c = GetParam();
  SdkFixture f;
  // A starting value that no row expects as a message, so "no failure was reported" can be told
  // from a failure.
  std::string failure = "none";
  std::mutex mutex;
  RewardedAd ad(f.sdk, c.id);
  // The handler runs on the SDK thread while the test body reads the string on its own, so both
  // sides take the mutex.
  ad.set_events({.failed_to_load = [&](const std::string& message) {
    std::lock_guard lock(mutex);
    failure = message;
  }});
  ad.load({});
  // A bad identifier is also waited for: its failure is checked after the same latency as a fill.
  f.advance(kProfile.load_latency_seconds);
  std::lock_guard lock(mutex);
  if (c.message[0]) {
    EXPECT_EQ(failure, c.message);
    EXPECT_FALSE(ad.is_loaded());
  } else {
    EXPECT_EQ(failure, "none");
    EXPECT_TRUE(ad.is_loaded());
  }
}

// The wrong-format row expects both the format the unit really has and the one that was asked for.
// The last two rows show that the test identifiers of both phone platforms fill in the same
// fixture, whatever platform that fixture stands for.
INSTANTIATE_TEST_SUITE_P(
    AdSdk, Identifiers,
    testing::Values(
        IdentifierCase{"empty", "",
                       "Empty ad unit identifier for a rewarded ad: the app has no rewarded unit on this platform."},
        IdentifierCase{"unknown", "my-rewarded", "Unknown ad unit identifier 'my-rewarded' for a rewarded ad."},
        IdentifierCase{"other_format", test_ad_unit_id(AdFormat::banner, Platform::ios),
                       "Ad unit 'sim-app-pub-0000000000000000/2000000001' is a banner unit, not a rewarded unit."},
        IdentifierCase{"ios_test", test_ad_unit_id(AdFormat::rewarded, Platform::ios), ""},
        IdentifierCase{"android_test", test_ad_unit_id(AdFormat::rewarded, Platform::android), ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(AdSdk, AnAppsOwnAdUnitLoadsOnceRegistered) {
  auto clock = std::make_shared<ManualClock>();
  // An identifier that is neither a test unit nor registered fails as unknown, so the entry in
  // app_ad_units is what makes this load fill. The format given there has to match the kind of ad
  // that uses it.
  AdSdk sdk({.clock = clock, .app_ad_units = {{.id = "app/banner/1", .format = AdFormat::banner}}});
  Banner banner(sdk, {.ad_unit_id = "app/banner/1"});
  banner.load({});
  clock->advance(1.0);
  // Without the fixture the test moves the clock and settles by itself. Reading is_loaded()
  // straight after the advance would race with the SDK thread.
  sdk.settle();
  EXPECT_TRUE(banner.is_loaded());
}

// --- banners ---

constexpr BannerSize kSizes[] = {BannerSize::banner, BannerSize::smart_banner, BannerSize::leaderboard,
                                 BannerSize::iab_banner, BannerSize::medium_rectangle};
// The size and position lists are walked as a full grid below, 5 * 8 = 40 combinations. Adding an
// entry to either changes that count, and a new position also needs its own case in the switch.
constexpr BannerPosition kPositions[] = {BannerPosition::top,         BannerPosition::bottom,   BannerPosition::center,
                                         BannerPosition::top_right,   BannerPosition::top_left, BannerPosition::bottom_right,
                                         BannerPosition::bottom_left, BannerPosition::custom};

TEST(Banner, NamedSizesAreTheirDpScaledToTheScreen) {
  // At 2 pixels per dp this screen is 1200 x 540 dp. The fixed sizes ignore that; only the smart
  // banner depends on it.
  const ScreenSize screen{.width_px = 2400, .height_px = 1080, .px_per_dp = 2.0f};
  EXPECT_EQ(banner_size_dp(BannerSize::banner, screen), (DpSize{320, 50}));
  EXPECT_EQ(banner_size_dp(BannerSize::iab_banner, screen), (DpSize{468, 60}));
  EXPECT_EQ(banner_size_dp(BannerSize::leaderboard, screen), (DpSize{728, 90}));
  EXPECT_EQ(banner_size_dp(BannerSize::medium_rectangle, screen), (DpSize{300, 250}));
  // A smart banner spans the width; its height follows the screen's height in dp.
  EXPECT_EQ(banner_size_dp(BannerSize::smart_banner, screen), (DpSize{1200, 50}));
  // 480 px / 2 is 240 dp of height and gives the low 32 dp banner. The next two screens are 1920 /
  // 3 = 640 dp high, giving 50, and 2048 / 2 = 1024 dp high, giving 90. The width is the screen's
  // own in dp each time, such as 1080 / 3 = 360.
  EXPECT_EQ(banner_size_dp(BannerSize::smart_banner, {.width_px = 800, .height_px = 480, .px_per_dp = 2.0f}),
            (DpSize{400, 32}));
  EXPECT_EQ(banner_size_dp(BannerSize::smart_banner, {.width_px = 1080, .height_px = 1920, .px_per_dp = 3.0f}),
            (DpSize{360, 50}));
  EXPECT_EQ(banner_size_dp(BannerSize::smart_banner, {.width_px = 1536, .height_px = 2048, .px_per_dp = 2.0f}),
            (DpSize{768, 90}));
}

TEST(Banner, EveryNamedSizeAtEveryNamedPositionIsDrawnWhereItsNameSays) {
  const ScreenSize screen{.width_px = 2400, .height_px = 1080, .px_per_dp = 2.0f};
  int combinations = 0;
  for (BannerSize size : kSizes) {
    for (BannerPosition position : kPositions) {
      SCOPED_TRACE(std::string(banner_size_name(size)) + " at " + banner_position_name(position));
      // A new SDK for each combination keeps earlier banners off the screen, so exactly one view
      // can be expected.
      SdkFixture f;
      Banner banner(
          f.sdk,
          {.ad_unit_id = f.id(AdFormat::banner), .size = size, .position = position, .custom_x_dp = 40, .custom_y_dp = 70});
      banner.load({});
      EXPECT_TRUE(f.sdk.banners_on_screen(screen).empty()) << "nothing shows before the banner loads";
      f.advance(kProfile.load_latency_seconds);
      const std::vector<BannerView> shown = f.sdk.banners_on_screen(screen);
      ASSERT_EQ(shown.size(), 1u);
      const PixelRect r = shown[0].rect;
      const DpSize dp = banner_size_dp(size, screen);
      // The factor 2 is the screen's pixels per dp: a 320 x 50 dp banner is drawn as 640 x 100 px.
      EXPECT_EQ(r.width, dp.width_dp * 2);
      EXPECT_EQ(r.height, dp.height_dp * 2);
      const int cx = r.x + r.width / 2;
      const int cy = r.y + r.height / 2;
      // The edges are tested for exact contact, with no margin. A smart banner touches left and
      // right at once and is centred too, so for that size only the vertical part of a position is
      // really told apart.
      const bool top = r.y == 0, bottom = r.y + r.height == screen.height_px;
      const bool left = r.x == 0, right = r.x + r.width == screen.width_px;
      // One pixel of slack absorbs the integer halving of the sizes and of the free space.
      const bool mid_x = std::abs(cx - screen.width_px / 2) <= 1, mid_y = std::abs(cy - screen.height_px / 2) <= 1;
      switch (position) {
        case BannerPosition::top: EXPECT_TRUE(top && mid_x); break;
        case BannerPosition::bottom: EXPECT_TRUE(bottom && mid_x); break;
        case BannerPosition::center: EXPECT_TRUE(mid_x && mid_y); break;
        case BannerPosition::top_left: EXPECT_TRUE(top && left); break;
        case BannerPosition::top_right: EXPECT_TRUE(top && right); break;
        case BannerPosition::bottom_left: EXPECT_TRUE(bottom && left); break;
        case BannerPosition::bottom_right: EXPECT_TRUE(bottom && right); break;
        // The custom offset is given in dp and scaled like the size: 40 and 70 dp become 80 and
        // 140 px. Width and height are taken from the result itself because they were compared
        // above.
        case BannerPosition::custom: EXPECT_EQ(r, (PixelRect{80, 140, r.width, r.height})); break;
      }
      ++combinations;
    }
  }
  EXPECT_EQ(combinations, 40);
}

TEST(Banner, HidingShowingAndDestroyingDecideWhetherItIsOnScreen) {
  SdkFixture f;
  const ScreenSize screen{.width_px = 800, .height_px = 600};
  Banner banner(f.sdk, {.ad_unit_id = f.id(AdFormat::banner)});
  banner.load({});
  f.advance(kProfile.load_latency_seconds);
  EXPECT_TRUE(banner.is_visible());
  // Hiding keeps the loaded ad, so show() brings it back with no second load and no wait.
  banner.hide();
  EXPECT_TRUE(f.sdk.banners_on_screen(screen).empty());
  banner.show();
  EXPECT_EQ(f.sdk.banners_on_screen(screen).size(), 1u);
  // The object lives on after destroy(), yet the SDK no longer counts it among its live banners.
  banner.destroy();
  EXPECT_TRUE(f.sdk.banners_on_screen(screen).empty());
  EXPECT_EQ(f.sdk.live_banner_count(), 0u);
  banner.show();
  EXPECT_FALSE(banner.is_visible()) << "a destroyed banner never comes back";
}

TEST(Banner, ADestroyedBannerHearsNothingOfItsPendingLoad) {
  SdkFixture f;
  Recorder events;
  auto first = std::make_unique<Banner>(f.sdk, BannerDef{.ad_unit_id = f.id(AdFormat::banner)});
  first->set_events(ads_test::recording_events(events, f.sdk));
  first->load({});
  // Destroying the object has to cancel its event delivery as well: the load was already requested
  // and its answer falls due during the advance below.
  first.reset();  // replaced before its answer came
  Banner second(f.sdk, {.ad_unit_id = f.id(AdFormat::banner)});
  second.load({});
  f.advance(kProfile.load_latency_seconds);
  EXPECT_TRUE(events.events().empty());
  // Only the second banner counts, so the first left nothing behind in the SDK.
  EXPECT_EQ(f.sdk.live_banner_count(), 1u);
  EXPECT_EQ(f.sdk.banners_on_screen({.width_px = 800, .height_px = 600}).size(), 1u);
}

TEST(Banner, ATapLeavesTheApplicationForTheAdvertisersAddress) {
  SdkFixture f;
  Recorder events;
  Banner banner(f.sdk, {.ad_unit_id = f.id(AdFormat::banner)});
  banner.set_events(ads_test::recording_events(events, f.sdk));
  EXPECT_FALSE(banner.tap()) << "nothing to tap before it loads";
  banner.load({});
  f.advance(kProfile.load_latency_seconds);
  EXPECT_TRUE(banner.tap());
  // No time passes here; the call only gives the SDK thread the chance to deliver the events the
  // tap caused.
  f.advance(0);
  // The closed event follows by itself, without another call from the app.
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "leaving application", "closed"}));
  EXPECT_EQ(f.opened, std::vector<std::string>{"https://example.com/advertiser"});
}

// --- full-screen ads ---

const ScreenSize kPhone{.width_px = 1920, .height_px = 1080, .px_per_dp = 2.0f};

TEST(InterstitialAd, AShownAdOpensCountsDownAndClosesWhenThePlayerClosesIt) {
  SdkFixture f;
  Recorder events;
  InterstitialAd ad(f.sdk, f.id(AdFormat::interstitial));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.advance(0);
  EXPECT_EQ(events.events(), (Events{"loaded", "opening"}));
  EXPECT_FALSE(ad.is_loaded()) << "a shown ad is used up";
  // The screen size is passed in because the view carries the rectangles of its controls. The
  // result is empty when no ad is showing, so it is asserted before use.
  std::optional<FullScreenView> view = f.sdk.full_screen(kPhone);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->kind, "interstitial");
  EXPECT_DOUBLE_EQ(view->seconds_left, kProfile.ad_seconds);
  EXPECT_FALSE(view->close_offered);
  EXPECT_FALSE(view->skip_offered);
  // press() returns false and changes nothing for a control that is not on offer, so an
  // interstitial cannot be left before its countdown ends.
  EXPECT_FALSE(f.sdk.press(FullScreenControl::close));
  EXPECT_FALSE(f.sdk.press(FullScreenControl::skip));
  // Close is offered at exactly the ad's length, not a moment later.
  f.advance(kProfile.ad_seconds);
  view = f.sdk.full_screen(kPhone);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->close_offered);
  EXPECT_TRUE(kPhone.width_px >= view->close_rect.x + view->close_rect.width && view->close_rect.y >= 0);
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
  f.advance(0);
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "closed"}));
  EXPECT_TRUE(events.all_on_sdk_thread());
}

TEST(InterstitialAd, StaysLoadedAfterAShowWhenTheProfileSaysSo) {
  SdkFixture f(parse_network_profile("stays_loaded=true").value());
  InterstitialAd ad(f.sdk, f.id(AdFormat::interstitial));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  // Read directly after show(). Under the default profile the same ad would be used up by now.
  EXPECT_TRUE(ad.is_loaded());
}

TEST(InterstitialAd, ShowingWhatCannotShowReportsAFailureToShow) {
  SdkFixture f(parse_network_profile("show_fail=1").value());
  Recorder events;
  InterstitialAd ad(f.sdk, f.id(AdFormat::interstitial));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  // Two different failures are provoked. This show comes before any load and fails as not ready;
  // the later one has a loaded ad but the profile makes every presentation fail. Neither leaves a
  // full-screen ad behind.
  ad.show();
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.advance(0);
  EXPECT_EQ(events.events(), (Events{"failed to show: The ad is not ready to be shown.", "loaded",
                                     "failed to show: The ad failed to present."}));
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
}

TEST(InterstitialAd, OnlyOneFullScreenAdShowsAtATime) {
  SdkFixture f;
  Recorder events;
  InterstitialAd first(f.sdk, f.id(AdFormat::interstitial));
  RewardedAd second(f.sdk, f.id(AdFormat::rewarded));
  // Only the second ad is recorded, so the expected list lacks the first one's opening, and the
  // "loaded" in it belongs to the rewarded ad.
  second.set_events(ads_test::recording_events(events, f.sdk));
  first.load({});
  second.load({});
  f.advance(kProfile.load_latency_seconds);
  first.show();
  second.show();
  f.advance(0);
  EXPECT_EQ(events.events(), (Events{"loaded", "failed to show: Another ad is showing."}));
  EXPECT_EQ(f.sdk.full_screen(kPhone)->kind, "interstitial");
}

TEST(RewardedAd, WatchedToTheEndEarnsTheRewardOnceThenCloses) {
  SdkFixture f;
  Recorder events;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  // Stops half a second before the end, where the reward must still be missing. A rewarded ad can
  // be skipped during this countdown, unlike an interstitial.
  f.advance(kProfile.ad_seconds - 0.5);
  EXPECT_EQ(events.events(), (Events{"loaded", "opening"}));
  EXPECT_TRUE(f.sdk.full_screen(kPhone)->skip_offered);
  f.advance(0.5);
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "reward coins 10"}));
  const FullScreenView view = *f.sdk.full_screen(kPhone);
  EXPECT_FALSE(view.skip_offered);
  EXPECT_TRUE(view.close_offered);
  // Once the reward is earned, skip gives way to close, so a late skip cannot take it back.
  EXPECT_FALSE(f.sdk.press(FullScreenControl::skip));
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
  // The extra time would bring out a second reward if one were still scheduled.
  f.advance(10);
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "reward coins 10", "closed"}));
  EXPECT_TRUE(events.all_on_sdk_thread());
}

TEST(RewardedAd, AClosePressedBeforeTheRewardWasDeliveredStillEarnsIt) {
  SdkFixture f;
  Recorder events;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.clock->advance(kProfile.ad_seconds);  // the SDK thread may not have run the reward yet
  // The close is accepted by the clock's time, whether or not the reward event has been delivered.
  // The reward must still arrive, and before the closed event.
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
  f.sdk.settle();
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "reward coins 10", "closed"}));
}

TEST(RewardedAd, ASkipEarnsNothing) {
  SdkFixture f;
  Recorder events;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.advance(1.0);
  EXPECT_TRUE(f.sdk.press(FullScreenControl::skip));
  // Runs well past the point where the reward would have fallen due, so one left scheduled by the
  // skipped show would appear in the list.
  f.advance(kProfile.ad_seconds * 2);
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "closed"}));
  EXPECT_FALSE(f.sdk.is_showing_full_screen());
}

TEST(RewardedAd, ASkippedAdShownAgainNeverPaysForTheEarlierShow) {
  SdkFixture f;
  Recorder events;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.advance(1.0);
  ASSERT_TRUE(f.sdk.press(FullScreenControl::skip));  // the first show's reward time is still ahead
  // The same object is loaded and shown again while the first show's reward time is pending. A
  // reward therefore has to belong to one show and not to the ad object, or the later show could
  // be paid for the earlier one.
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  f.advance(1.0);
  ASSERT_TRUE(f.sdk.press(FullScreenControl::skip));
  f.advance(kProfile.ad_seconds * 2);  // past both reward times
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "closed", "loaded", "opening", "closed"}));
}

TEST(RewardedAd, HandlersMayCallBackIntoTheSdkFromItsThread) {
  SdkFixture f;
  std::mutex mutex;
  std::vector<bool> loaded_inside;
  // Declared after the mutex and the vector its handlers use, so the ad is destroyed before them.
  auto ad = std::make_unique<RewardedAd>(f.sdk, f.id(AdFormat::rewarded));
  RewardedAd* raw = ad.get();
  ad->set_events({.loaded =
                      [&, raw] {
                        std::lock_guard lock(mutex);
                        loaded_inside.push_back(raw->is_loaded());
                      },
                  .failed_to_load = [&, raw](const std::string&) { raw->load({}); }});  // a retry from the SDK thread
  f.sdk.set_profile(parse_network_profile("never").value());
  ad->load({});
  // The profile changes after load() returned and before its answer is due, yet the first load
  // still fails. The outcome is fixed when the load is requested, and only the retry sees the new
  // profile.
  f.sdk.set_profile(default_profile());  // the retry fills
  f.advance(kProfile.load_latency_seconds);
  // The retry starts inside the failure handler, at the end of the first latency, and needs a full
  // latency of its own. A single advance would leave it unanswered.
  f.advance(kProfile.load_latency_seconds);
  std::lock_guard lock(mutex);
  // One entry, true: the ad already reports itself loaded inside its loaded handler, and that call
  // back into the SDK does not deadlock.
  EXPECT_EQ(loaded_inside, std::vector<bool>{true});
  EXPECT_EQ(f.sdk.loads().size(), 2u);
}

TEST(RewardedAd, ATapOnTheAdLeavesTheApplicationAndTheAdKeepsShowing) {
  SdkFixture f;
  Recorder events;
  RewardedAd ad(f.sdk, f.id(AdFormat::rewarded));
  ad.set_events(ads_test::recording_events(events, f.sdk));
  ad.load({});
  f.advance(kProfile.load_latency_seconds);
  ad.show();
  EXPECT_TRUE(f.sdk.press(FullScreenControl::ad));
  f.advance(0);
  // No closed event follows, unlike a banner's tap, because the ad stays on screen.
  EXPECT_EQ(events.events(), (Events{"loaded", "opening", "leaving application"}));
  EXPECT_EQ(f.opened.size(), 1u);
  EXPECT_TRUE(f.sdk.is_showing_full_screen());
}

TEST(RewardedInterstitialAd, LoadsThroughItsCompletionAndPaysThroughItsShowCallback) {
  SdkFixture f;
  Recorder events;
  std::mutex mutex;
  std::shared_ptr<RewardedInterstitialAd> loaded;
  // There is no ad object to set handlers on until the load succeeds, so the result comes through
  // this completion: the ad with an empty error, or a null ad with the message.
  RewardedInterstitialAd::load(f.sdk, f.id(AdFormat::rewarded_interstitial), {},
                               [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error) {
                                 events.add("completion '" + error + "'", f.sdk.on_sdk_thread());
                                 std::lock_guard lock(mutex);
                                 loaded = std::move(ad);
                               });
  f.advance(kProfile.load_latency_seconds);
  std::shared_ptr<RewardedInterstitialAd> ad;
  {
    std::lock_guard lock(mutex);
    // Copied out under the lock, so the rest of the test uses the ad without holding a mutex the
    // completion also takes.
    ad = loaded;
  }
  ASSERT_TRUE(ad);
  ad->set_events({.presented = [&] { events.add("presented", f.sdk.on_sdk_thread()); },
                  .dismissed = [&] { events.add("dismissed", f.sdk.on_sdk_thread()); },
                  .failed_to_present = [&](const std::string& m) { events.add("failed " + m, f.sdk.on_sdk_thread()); }});
  // The reward handler belongs to this one show, while the presented and dismissed handlers are
  // set on the ad beforehand.
  ad->show([&](const Reward& reward) { events.add("reward " + reward.type, f.sdk.on_sdk_thread()); });
  f.advance(kProfile.ad_seconds);
  EXPECT_EQ(f.sdk.full_screen(kPhone)->kind, "rewarded interstitial");
  EXPECT_TRUE(f.sdk.press(FullScreenControl::close));
  f.advance(0);
  EXPECT_EQ(events.events(), (Events{"completion ''", "presented", "reward coins", "dismissed"}));
  EXPECT_TRUE(events.all_on_sdk_thread());
}

TEST(RewardedInterstitialAd, AFailedLoadGivesNoAdAndTheMessage) {
  SdkFixture f(parse_network_profile("never").value());
  Recorder events;
  RewardedInterstitialAd::load(f.sdk, f.id(AdFormat::rewarded_interstitial), {},
                               [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error) {
                                 events.add(std::string(ad ? "ad" : "no ad") + " " + error, f.sdk.on_sdk_thread());
                               });
  f.advance(kProfile.load_latency_seconds);
  EXPECT_EQ(events.events(), (Events{"no ad No fill."}));
}

// --- native ads ---

struct NativeResult {
  // Guards the fields below, which the handlers write on the SDK thread and the test reads on its
  // own.
  std::mutex mutex;
  std::shared_ptr<NativeAd> ad;
  // Differs from the empty string on purpose, because a network may deliver an empty message and
  // that has to be told from no failure at all.
  std::string failure = "none";
  bool on_sdk_thread = false;
};

// Loads one native ad and returns it, or null when the load failed; the details stay in the
// result. The wait uses the fixture's own profile, so it fits any latency. The loader is local and
// has to live through the advance, since a destroyed loader delivers nothing, but the ad it hands
// over outlives it.
std::shared_ptr<NativeAd> load_native(SdkFixture& f, NativeResult& result) {
  NativeAdLoader loader(f.sdk, f.id(AdFormat::native));
  loader.set_events({.loaded =
                         [&](std::shared_ptr<NativeAd> ad) {
                           std::lock_guard lock(result.mutex);
                           result.ad = std::move(ad);
                           result.on_sdk_thread = f.sdk.on_sdk_thread();
                         },
                     .failed_to_load =
                         [&](const std::string& message) {
                           std::lock_guard lock(result.mutex);
                           result.failure = message;
                         }});
  loader.load({});
  f.advance(f.sdk.profile().load_latency_seconds);
  std::lock_guard lock(result.mutex);
  return result.ad;
}

TEST(NativeAd, CarriesItsTexturesAndTextsFromTheSdkThread) {
  SdkFixture f(parse_network_profile("images=3").value());
  NativeResult result;
  const std::shared_ptr<NativeAd> ad = load_native(f, result);
  ASSERT_TRUE(ad);
  EXPECT_TRUE(result.on_sdk_thread);
  auto well_formed = [](const std::shared_ptr<const Texture>& t) {
    // Four bytes per pixel with no row padding: an 8 x 4 texture must hold exactly 128 bytes.
    return t && t->width > 0 && t->height > 0 && t->rgba.size() == std::size_t(t->width * t->height * 4);
  };
  EXPECT_TRUE(well_formed(ad->icon_texture()));
  EXPECT_TRUE(well_formed(ad->ad_choices_logo_texture()));
  ASSERT_EQ(ad->image_textures().size(), 3u);
  for (const auto& image : ad->image_textures()) EXPECT_TRUE(well_formed(image));
  EXPECT_NE(ad->image_textures()[0]->rgba, ad->image_textures()[1]->rgba) << "each image is its own picture";
  // rfind() with position 0 can only match at the start, so this tests for a prefix without
  // searching the whole text.
  EXPECT_EQ(ad->headline().rfind("Test Ad: ", 0), 0u);
  EXPECT_FALSE(ad->call_to_action().empty());
  EXPECT_FALSE(ad->advertiser().empty());
}

TEST(NativeAd, ANetworkWithoutImagesDeliversNone) {
  SdkFixture f(parse_network_profile("images=0").value());
  NativeResult result;
  const std::shared_ptr<NativeAd> ad = load_native(f, result);
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->image_textures().empty());
  // The image count governs only the main pictures; the icon is delivered even with none.
  EXPECT_TRUE(ad->icon_texture());
}

TEST(NativeAd, AFailedLoadDeliversTheMessage) {
  SdkFixture f(parse_network_profile("never,message=").value());
  NativeResult result;
  EXPECT_FALSE(load_native(f, result));
  std::lock_guard lock(result.mutex);
  // The starting value was "none", so an empty string here proves that the handler ran and passed
  // on the empty message.
  EXPECT_EQ(result.failure, "");
}

TEST(NativeAd, TapsOnRegisteredElementsLeaveTheApplication) {
  SdkFixture f;
  NativeResult result;
  const std::shared_ptr<NativeAd> ad = load_native(f, result);
  ASSERT_TRUE(ad);
  // Image elements are registered as a list of their own, apart from the named elements, yet a tap
  // looks in both.
  ad->register_image_elements({11});
  ad->register_element(NativeElement::icon, 12);
  ad->register_element(NativeElement::headline, 13);
  EXPECT_EQ(ad->image_elements(), std::vector<ElementId>{11});
  EXPECT_EQ(ad->element(NativeElement::icon), std::optional<ElementId>(12));
  EXPECT_EQ(ad->element(NativeElement::advertiser), std::nullopt);
  // An element that was never registered is refused and opens nothing.
  EXPECT_FALSE(ad->tap(99));
  EXPECT_TRUE(f.opened.empty());
  EXPECT_TRUE(ad->tap(11));
  EXPECT_TRUE(ad->tap(13));
  // Each tap has opened its address by the time it returns; no clock advance or settling is
  // needed.
  EXPECT_EQ(f.opened.size(), 2u);
}

TEST(NativeAdLoader, ALoaderThatIsGoneHearsNothing) {
  SdkFixture f;
  bool heard = false;
  {
    NativeAdLoader loader(f.sdk, f.id(AdFormat::native));
    loader.set_events({.loaded = [&](std::shared_ptr<NativeAd>) { heard = true; }});
    loader.load({});
  }
  f.advance(1.0);
  EXPECT_FALSE(heard);
}

// --- lifetime and the real clock ---

TEST(AdSdk, GoesAwayCleanlyWithEventsStillPending) {
  auto clock = std::make_shared<ManualClock>();
  bool heard = false;
  // The SDK is a temporary that is destroyed at the end of this statement, so the banner has
  // already outlived it on the next line.
  auto banner = std::make_unique<Banner>(*std::make_unique<AdSdk>(AdSdkDef{.clock = clock}), BannerDef{});
  {
    // At the end of the block the ad goes first and then the SDK, with a load and an
    // initialisation both unanswered. The initialisation callback belongs to no ad, so the SDK
    // itself has to drop it.
    AdSdk sdk({.clock = clock});
    InterstitialAd ad(sdk, test_ad_unit_id(AdFormat::interstitial, Platform::android));
    ad.set_events({.loaded = [&] { heard = true; }});
    ad.load({});
    sdk.initialize([&](const InitializationStatus&) { heard = true; });
  }
  // The clock outlives the SDK. Moving it on would run anything still waiting on it.
  clock->advance(10);
  EXPECT_FALSE(heard);
  // A banner that outlives its SDK does nothing, safely.
  banner->load({});
  EXPECT_FALSE(banner->is_loaded());
}

TEST(AdSdk, RunsOnRealTimeWhenNoClockIsGiven) {
  SKIP_WITHOUT_THREADS();
  AdSdk sdk({.profile = parse_network_profile("latency=0.01").value()});
  // Carries the thread check from the handler to the test. A promise accepts one value, so the
  // handler must run only once.
  std::promise<bool> loaded;
  InterstitialAd ad(sdk, test_ad_unit_id(AdFormat::interstitial, Platform::ios));
  ad.set_events({.loaded = [&] { loaded.set_value(sdk.on_sdk_thread()); }});
  ad.load({});
  // Taking the future after the load is fine, since the promise keeps a value that was set
  // earlier.
  std::future<bool> answer = loaded.get_future();
  // Twenty seconds is a ceiling for slow machines; the wait normally ends after about a hundredth
  // of a second. Asserting here keeps get() from blocking forever when no answer came.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(answer.get());
}

TEST(AdSdk, WithoutAThreadOfItsOwnDeliversDueEventsOnlyFromTheFrame) {
  auto clock = std::make_shared<ManualClock>();
  AdSdk sdk({.clock = clock, .own_thread = false});
  Recorder events;
  InterstitialAd ad(sdk, test_ad_unit_id(AdFormat::interstitial, Platform::android));
  ad.set_events(ads_test::recording_events(events, sdk));
  ad.load({});
  clock->advance(kProfile.load_latency_seconds);
  // The answer is due, but with no thread of its own the SDK delivers nothing until the frame
  // calls in.
  EXPECT_TRUE(events.events().empty());
  sdk.deliver_due();
  EXPECT_EQ(events.events(), (Events{"loaded"}));
  EXPECT_TRUE(events.all_on_sdk_thread()) << "inside deliver_due() the frame's thread is the SDK thread";
  // The role of SDK thread ends when deliver_due() returns, so the same thread answers differently
  // inside a handler and outside it.
  EXPECT_FALSE(sdk.on_sdk_thread());
  ad.show();
  sdk.settle();  // without a thread, settling delivers here too
  EXPECT_EQ(events.events(), (Events{"loaded", "opening"}));
}

}  // namespace
