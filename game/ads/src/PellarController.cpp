/*
 * Requests and shows banner, interstitial, rewarded and rewarded interstitial ads through one
 * controller that is kept across scene loads. awake() settles which copy stays, start() configures
 * the SDK and requests the three full-screen ads, and the banner follows once initialization
 * completes. A full-screen show takes the loaded ad first and turns to the video service when
 * there is none. SDK callbacks may arrive on another thread, so traces and reward payments made
 * from them are posted to the main-thread queue.
 */
#include "game/PellarController.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/VantuPersonlizedADVideo.hpp"
#include "game/VantuPersonlizedRewarded.hpp"
#include "game/ads/ad_system.hpp"
#include "game/coins.hpp"
#include "game/saved_progress.hpp"
#include "game/trace.hpp"

namespace {

// The handle is a function-local static, built on the first call and shared by Instance() and
// awake(). It is returned by reference because both replace it once the controller it names is
// gone.
engine::Handle<PellarController>& stored_instance() {
  static engine::Handle<PellarController> instance;
  return instance;
}

// Climbs to the topmost ancestor, or gives back the object itself when it has no parent. Keeping
// and destroying both act on this root, so the whole ad tree stays or goes together.
engine::Object& root_of(engine::Object& object) {
  engine::Object* o = &object;
  while (o->parent() != nullptr) o = o->parent();
  return *o;
}

// Traces an SDK event on the main thread, where the trace may read the engine's frame.
void trace_later(engine::Engine* engine, ads::MainThreadQueue* queue, const char* name, const char* format) {
  // The task holds `name` and `format` as bare pointers until the queue runs it, so both must
  // outlive the call; the callers pass string literals.
  queue->post([engine, name, format] { game::trace::event(*engine, name, {game::trace::text("format", format)}); });
}

}  // namespace

// The trace carries the amount asked for, not the change in the balance. With 2147483600 coins
// stored and an amount of 100, the balance saturates at 2147483647, a gain of 47, while the trace
// says 100.
void pay_reward_coins(engine::Engine& engine, std::int32_t amount) {
  game::add_coins(engine.prefs(), amount);
  game::trace::event(engine, "ad_reward_paid",
                     {game::trace::number("amount", amount), game::trace::text("key", game::keys::kGameScore)});
}

// Returns the stored controller, or adopts the first one found in `scene` when the stored one is
// gone. The result is null when the scene has none, so callers must test it.
PellarController* PellarController::Instance(engine::Scene& scene) {
  engine::Handle<PellarController>& instance = stored_instance();
  PellarController* current = instance.get();
  // A controller marked for removal can still be reached through the handle, so it counts as gone
  // here.
  if (current == nullptr || current->removal_pending()) {
    current = scene.find_first<PellarController>();
    if (current == nullptr) return nullptr;
    instance = engine::Handle<PellarController>(*current);
    scene.keep_across_loads(root_of(current->object()));
  }
  return current;
}

// The first controller to wake takes the slot. If Instance() has already stored this one,
// `current` equals `this` and neither branch runs, so it is not taken for a copy of itself.
void PellarController::awake() {
  engine::Handle<PellarController>& instance = stored_instance();
  PellarController* current = instance.get();
  if (current == nullptr || current->removal_pending()) {
    instance = engine::Handle<PellarController>(*this);
    scene().keep_across_loads(root_of(object()));
  } else if (current != this) {
    // A later copy of the ad object: it goes whole, before any of its components does anything.
    removed_copy_ = true;
    // The flag outlasts this call: start(), the request methods and the full-screen show methods
    // test it, so a copy on its way out loads and shows nothing.
    scene().destroy(root_of(object()));
  }
}

ads::Platform PellarController::platform() const { return game::ad_platform(engine().platform().kind()); }

// The SDK settings go in before initialize(), so that they already hold when the first ad is
// requested.
void PellarController::start() {
  game::AdSystem* system = game::ad_system(engine());
  if (removed_copy_ || removal_pending() || system == nullptr) return;
  ads::AdSdk& sdk = system->sdk();
  sdk.set_ios_app_pause_on_background(true);
  sdk.set_request_configuration(
      {.child_directed = ads::ChildDirectedTag::unspecified, .test_device_ids = {"SIMULATOR", developerTestDevice}});
  ads::MainThreadQueue* queue = &sdk.main_thread_queue();
  // Initialization may complete after this controller is destroyed, so the callback carries a
  // handle and the queue pointer, not `this`.
  engine::Handle<PellarController> self(*this);
  sdk.initialize([queue, self](const ads::InitializationStatus& status) { HandleInitCompleteAction(*queue, self, status); });
  // These three requests do not wait for the callback above; only the banner does.
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
  RequestAndLoadRewardedInterstitialAd();
}

// The status is not read: the banner is requested whatever it reports.
void PellarController::HandleInitCompleteAction(ads::MainThreadQueue& queue, engine::Handle<PellarController> controller,
                                                const ads::InitializationStatus&) {
  queue.post([controller] {
    // The handle is resolved when the task runs, not when it is posted, because the controller may
    // go away in between.
    if (PellarController* c = controller.get()) c->RequestBannerAd();
  });
}

ads::AdRequest PellarController::CreateAdRequest() const {
  ads::AdRequest request;
  request.add_test_device("SIMULATOR")
      .add_test_device(requestTestDevice)
      .add_keyword(targetingKeyword)
      .set_child_directed(false)
      .add_extra("color_bg", "9B30FF");
  return request;
}

void PellarController::trace_request(ads::AdFormat format, const std::string& unit) {
  game::trace::event(engine(), "ad_requested",
                     {game::trace::text("format", ads::format_name(format)), game::trace::text("unit", unit)});
}

// Builds the events for the banner, interstitial and rewarded ads. The handlers capture the event
// lists, the engine and the queue but never the controller, so they can fire after it is gone.
// They also keep `format` as a bare pointer, which is why callers pass a literal.
ads::AdEvents PellarController::list_handlers(const char* format, bool rewarded) {
  engine::Engine* e = &engine();
  // The ad system is used without a null test here; each caller has already returned when there is
  // none.
  ads::MainThreadQueue* queue = &game::ad_system(engine())->sdk().main_thread_queue();
  ads::AdEvents events;
  // Only the trace is posted. The list is invoked directly, on whatever thread the SDK raises the
  // event, so its listeners may run before the trace is written.
  events.loaded = [list = OnAdLoadedEvent, e, queue, format] {
    trace_later(e, queue, "ad_loaded", format);
    list.invoke();
  };
  events.failed_to_load = [list = OnAdFailedToLoadEvent, e, queue, format](const std::string&) {
    trace_later(e, queue, "ad_failed", format);
    list.invoke();
  };
  events.opening = [list = OnAdOpeningEvent] { list.invoke(); };
  // A show that fails is traced whatever the format, so that a run says why nothing showed.
  events.failed_to_show = [list = OnAdFailedToShowEvent, e, queue, format](const std::string& message) {
    // `message` is captured by value because the SDK's string need not outlive the handler, while
    // the task runs later.
    queue->post([e, format, message] {
      game::trace::event(*e, "ad_show_failed", {game::trace::text("format", format), game::trace::text("message", message)});
    });
    list.invoke();
  };
  events.closed = [list = OnAdClosedEvent, e, queue, format] {
    trace_later(e, queue, "ad_closed", format);
    list.invoke();
  };
  // A rewarded ad reports the earned reward, the other formats report leaving the application. The
  // reward's content is not passed on to the listeners.
  if (rewarded) {
    events.user_earned_reward = [list = OnUserEarnedRewardEvent](const ads::Reward&) { list.invoke(); };
  } else {
    events.leaving_application = [list = OnAdLeavingApplicationEvent] { list.invoke(); };
  }
  return events;
}

void PellarController::RequestBannerAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_) return;
  const std::string unit = choose_ad_unit(Test, platform(), ads::AdFormat::banner, Andriod_Banner_ID, IOS_Banner_ID);
  // The old banner is destroyed explicitly before its object is dropped, so two banners never
  // overlap while the new one is built.
  if (bannerView) bannerView->destroy();
  bannerView.reset();
  bannerView = std::make_unique<ads::Banner>(system->sdk(), ads::BannerDef{.ad_unit_id = unit,
                                                                           .size = banner_size_for(BannerType),
                                                                           .position = banner_position_for(BannerPosition)});
  // The handlers are attached before load(), so that no event of this load is missed; the other
  // requests keep the same order.
  bannerView->set_events(list_handlers("banner", false));
  trace_request(ads::AdFormat::banner, unit);
  bannerView->load(CreateAdRequest());
}

// Only hides the banner. The object stays loaded, so ShowBanner() can bring it back without a
// request; RequestBannerAd() is what replaces it.
void PellarController::DestroyBannerAd() {
  if (bannerView) bannerView->hide();
}

void PellarController::ShowBanner() {
  if (bannerView) bannerView->show();
}

void PellarController::RequestAndLoadInterstitialAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_) return;
  const std::string unit = choose_ad_unit(Test, platform(), ads::AdFormat::interstitial, Andriod_Intertisial_ID,
                                          IOS_Intertisial_ID);
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd.reset();
  interstitialAd = std::make_unique<ads::InterstitialAd>(system->sdk(), unit);
  interstitialAd->set_events(list_handlers("interstitial", false));
  trace_request(ads::AdFormat::interstitial, unit);
  interstitialAd->load(CreateAdRequest());
}

// Shows the loaded interstitial or, failing that, a ready video through a component found in the
// scene. It does nothing while another full-screen ad is up, and it requests no replacement for
// the ad it uses.
void PellarController::ShowInterstitialAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_ || system->full_screen_showing()) return;
  if (interstitialAd && interstitialAd->is_loaded()) {
    interstitialAd->show();
    game::trace::event(engine(), "ad_shown", {game::trace::text("format", "interstitial")});
    return;
  }
  if (system->video().placement_content().is_ready("video")) {
    if (VantuPersonlizedADVideo* video = scene().find_first<VantuPersonlizedADVideo>()) {
      // This event marks only the hand-over; the component traces "ad_shown" itself once it has
      // showable content.
      game::trace::event(engine(), "ad_fallback",
                         {game::trace::text("format", "interstitial"), game::trace::text("placement", "video")});
      video->ShowAdWhenReady();
    }
  }
}

// The destroyed object stays in the member until RequestAndLoadInterstitialAd() puts a new one in
// its place.
void PellarController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
}

void PellarController::RequestAndLoadRewardedAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_) return;
  const std::string unit = choose_ad_unit(Test, platform(), ads::AdFormat::rewarded, Andriod_Rewarded_ID, IOS_Rewarded_ID);
  // The earlier ad is dropped without any call on it.
  rewardedAd = std::make_unique<ads::RewardedAd>(system->sdk(), unit);
  rewardedAd->set_events(list_handlers("rewarded", true));
  trace_request(ads::AdFormat::rewarded, unit);
  rewardedAd->load(CreateAdRequest());
}

// True means that a show was started or handed to the video component, not that a reward was
// earned. The SDK ad reports its reward through OnUserEarnedRewardEvent, the video pays through
// HandleShowResult().
bool PellarController::ShowRewardedAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_ || system->full_screen_showing()) return false;
  if (rewardedAd && rewardedAd->is_loaded()) {
    rewardedAd->show();
    game::trace::event(engine(), "ad_shown", {game::trace::text("format", "rewarded")});
    return true;
  }
  if (system->video().placement_content().is_ready("rewardedVideo")) {
    if (VantuPersonlizedRewarded* rewarded = scene().find_first<VantuPersonlizedRewarded>()) {
      game::trace::event(engine(), "ad_fallback",
                         {game::trace::text("format", "rewarded"), game::trace::text("placement", "rewardedVideo")});
      rewarded->ShowAd();
      return true;
    }
  }
  return false;
}

void PellarController::RequestAndLoadRewardedInterstitialAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_) return;
  const std::string unit = choose_ad_unit(Test, platform(), ads::AdFormat::rewarded_interstitial, Andriod_Rewarded_ID,
                                          IOS_Rewarded_ID);
  trace_request(ads::AdFormat::rewarded_interstitial, unit);
  // The completion and the handlers run on the SDK thread: they reach the stored reference
  // through a weak cell, so the loaded ad never keeps itself alive.
  using Weak = game::SharedRef<ads::RewardedInterstitialAd>::Weak;
  const Weak slot(rewardedInterstitialAd);
  ads::RewardedInterstitialAd::load(
      system->sdk(), unit, CreateAdRequest(), [slot](std::shared_ptr<ads::RewardedInterstitialAd> ad, const std::string&) {
        // A null ad means the load failed; an ad stored earlier is left as it is.
        if (!ad) return;
        // The handlers are set before the ad is stored, so a show on the main thread cannot pick
        // up an ad without them. Both endings empty the slot, so a used ad is not offered again.
        ad->set_events({.presented = [] {},
                        .dismissed = [slot] { slot.store(nullptr); },
                        .failed_to_present = [slot](const std::string&) { slot.store(nullptr); }});
        slot.store(std::move(ad));
      });
}

void PellarController::ShowRewardedInterstitialAd() {
  game::AdSystem* system = game::ad_system(engine());
  if (system == nullptr || removed_copy_ || system->full_screen_showing()) return;
  // The local shared pointer keeps the ad alive through this call even if a handler empties the
  // slot on the SDK thread meanwhile.
  if (std::shared_ptr<ads::RewardedInterstitialAd> ad = rewardedInterstitialAd.load()) {
    ads::MainThreadQueue* queue = &system->sdk().main_thread_queue();
    engine::Engine* e = &engine();
    // The amount is fixed at show time, and the callback needs no controller, so the reward is
    // still paid if the controller is destroyed during the ad.
    const std::int32_t amount = rewardValue;
    game::trace::event(engine(), "ad_shown", {game::trace::text("format", "rewarded interstitial")});
    ad->show([queue, e, amount](const ads::Reward&) {
      queue->post([e, amount] {
        // This sum is kept under "Reward", apart from the "GameScore" coins that
        // pay_reward_coins() changes.
        game::add_saturating(e->prefs(), game::keys::kReward, amount);
        game::trace::event(*e, "ad_reward_paid",
                           {game::trace::number("amount", amount), game::trace::text("key", game::keys::kReward)});
      });
    });
    return;
  }
  if (system->video().direct_show().is_ready()) {
    game::trace::event(
        engine(), "ad_fallback",
        {game::trace::text("format", "rewarded interstitial"), game::trace::text("placement", "rewardedVideo")});
    // No callback goes with this show; its end is traced by the listener that VantuRewardedAD adds
    // in its start().
    system->video().direct_show().show("rewardedVideo");
  }
}

// Called by the video components beside this controller when a video finishes; the payment is the
// same for each placement.
void PellarController::GivenRewardVantu() { pay_reward_coins(engine(), kVideoRewardCoins); }

void PellarController::OnRewardVideoCompleted(int) { pay_reward_coins(engine(), kVideoRewardCoins); }
