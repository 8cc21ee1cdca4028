/*
 * Gives the app its handles on full-screen ads, each pairing a shared `AdState` with a weak
 * reference to the `Core` that does the work. Every operation that needs the `Core` first locks
 * that reference, then `Core::mutex`; once the `Core` is gone it does nothing. Interstitial and
 * rewarded ads keep one state through repeated loads and shows, while a rewarded interstitial
 * exists only after a load has filled and is handed to the completion.
 */
#include "ads/full_screen_ads.hpp"

#include "ads/ad_sdk.hpp"
#include "core.hpp"

namespace ads {

FullScreenAd::FullScreenAd(AdSdk& sdk, std::string ad_unit_id, AdFormat format)
    : core_(sdk.core_), state_(std::make_shared<detail::AdState>()) {
  state_->format = format;
  state_->unit_id = std::move(ad_unit_id);
}

FullScreenAd::~FullScreenAd() { destroy(); }

// Read without the mutex: `unit_id` is not changed after construction.
const std::string& FullScreenAd::ad_unit_id() const { return state_->unit_id; }

// Replaces the whole set. Handlers are looked up at delivery, so ones set between a load and its
// answer still receive that answer.
void FullScreenAd::set_events(AdEvents events) {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->events = std::move(events);
  }
}

void FullScreenAd::load(const AdRequest& request) {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    core->start_load_locked(state_, request);
  }
}

bool FullScreenAd::is_loaded() const {
  auto core = core_.lock();
  if (!core) return false;
  std::lock_guard lock(core->mutex);
  return state_->status == detail::Status::loaded && !state_->destroyed;
}

void FullScreenAd::show() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    core->show_locked(state_);
  }
}

// Final: `destroyed` is never cleared, so later loads and shows return without an event and
// pending ones are dropped. Calling it again is harmless, as the destructor does after an explicit
// call.
void FullScreenAd::destroy() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->destroyed = true;
    core->end_presentation_of_locked(*state_);
  }
}

InterstitialAd::InterstitialAd(AdSdk& sdk, std::string ad_unit_id)
    : FullScreenAd(sdk, std::move(ad_unit_id), AdFormat::interstitial) {}

RewardedAd::RewardedAd(AdSdk& sdk, std::string ad_unit_id) : FullScreenAd(sdk, std::move(ad_unit_id), AdFormat::rewarded) {}

// Each call makes a fresh state, so overlapping loads do not replace each other and each posts its
// own completion. A load that does not fill passes a null ad and the message; one that fills
// passes the ad and an empty string.
void RewardedInterstitialAd::load(AdSdk& sdk, const std::string& ad_unit_id, const AdRequest& request,
                                  LoadCompletion completion) {
  detail::Core& core = *sdk.core_;
  // The event is stored inside the `Core`'s own thread object, so it carries a weak reference; a
  // strong one would make the `Core` keep itself alive.
  std::weak_ptr<detail::Core> weak = sdk.core_;
  std::lock_guard lock(core.mutex);
  auto state = std::make_shared<detail::AdState>();
  state->format = AdFormat::rewarded_interstitial;
  state->unit_id = ad_unit_id;
  const detail::LoadAnswer answer = core.decide_load_locked(state->format, ad_unit_id, request);
  state->headline = core.next_headline_locked();
  state->status = detail::Status::loading;
  // The ad object is made on the SDK thread, when it loads, and handed to the completion.
  core.post_event_locked(
      state, core.def.profile.load_latency_seconds,
      [weak, answer, state, completion = std::move(completion)](detail::AdState& ad, std::unique_lock<std::mutex>& inner) {
        std::shared_ptr<RewardedInterstitialAd> loaded;
        if (answer.fills) {
          // Set before the completion runs, because the completion may call `show()` at once and
          // that requires `loaded`.
          ad.status = detail::Status::loaded;
          loaded = std::make_shared<RewardedInterstitialAd>(weak, state);
        } else {
          ad.status = detail::Status::failed;
        }
        // The completion may show the ad or drop its last reference, and both `show()` and the
        // destructor lock this same mutex.
        inner.unlock();
        if (completion) completion(std::move(loaded), answer.fills ? std::string() : answer.message);
      });
}

RewardedInterstitialAd::RewardedInterstitialAd(std::weak_ptr<detail::Core> core, std::shared_ptr<detail::AdState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

// Dropping the last reference takes the ad off the screen and cancels a reward that is still
// pending.
RewardedInterstitialAd::~RewardedInterstitialAd() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    state_->destroyed = true;
    core->end_presentation_of_locked(*state_);
  }
}

const std::string& RewardedInterstitialAd::ad_unit_id() const { return state_->unit_id; }

// Only these three handlers are replaced; the reward goes to the callback given to `show()`.
void RewardedInterstitialAd::set_events(Events events) {
  auto core = core_.lock();
  if (!core) return;
  std::lock_guard lock(core->mutex);
  state_->events.opening = std::move(events.presented);
  state_->events.closed = std::move(events.dismissed);
  state_->events.failed_to_show = std::move(events.failed_to_present);
}

void RewardedInterstitialAd::show(std::function<void(const Reward&)> on_reward) {
  auto core = core_.lock();
  if (!core) return;
  std::lock_guard lock(core->mutex);
  // Kept in the state because the reward event reads it only when the countdown ends.
  state_->reward_callback = std::move(on_reward);
  core->show_locked(state_);
}

}  // namespace ads
