/*
 * Decides how each ad load and show turns out and posts the outcome as a timed event to the SDK
 * thread. A load is recorded, checked and rolled at once, but its status change and handler wait
 * for the profile's latency. A show claims the single `presentation` slot, then posts the opening
 * event and, for rewarded formats, a payout due when the countdown ends. Functions ending in
 * `_locked` need `mutex` held by the caller; events take it again themselves and release it before
 * calling a handler.
 */
#include "core.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace ads::detail {
namespace {

constexpr std::array<const char*, 6> kHeadlines{
    "Test Ad: Harbour Cafe Story", "Test Ad: Puzzle Lanterns", "Test Ad: Orbit Gardener",
    "Test Ad: Tiny Train Tycoon",  "Test Ad: Paper Boat Race", "Test Ad: Moonlight Bakery",
};

}  // namespace

// The clock moves into the SDK thread and `def.clock` is cleared, so time is read through `now()`
// only.
Core::Core(const AdSdkDef& d, MainThreadQueue& q) : def(d), queue(q), random(d.seed) {
  std::shared_ptr<Clock> clock = def.clock ? def.clock : std::make_shared<RealClock>();
  def.clock = nullptr;
  thread = std::make_unique<SdkThread>(std::move(clock), def.own_thread);
}

// With `thread` gone, `now()` reads 0.0 and later posts are dropped.
void Core::shutdown() { thread.reset(); }

// A rate of 0.25 gives the threshold 1073741824, a quarter of the 32-bit range. Rates at or beyond
// 0 and 1 return without drawing, so they leave the random sequence where it was.
bool Core::roll_locked(double rate) {
  if (rate >= 1.0) return true;
  if (rate <= 0.0) return false;
  return random.next_u32() < rate * 4294967296.0;
}

std::string Core::next_headline_locked() { return kHeadlines[creative++ % kHeadlines.size()]; }

// The load is recorded before any check, so refused loads show up in `loads` too. Identifier
// errors return before the roll and use up no random number.
LoadAnswer Core::decide_load_locked(AdFormat format, const std::string& unit_id, const AdRequest& request) {
  if (loads.size() >= kKeptRecords) loads.erase(loads.begin());
  loads.push_back(LoadRecord{format, unit_id, request});
  const std::string kind(format_name(format));
  if (unit_id.empty())
    return {false, "Empty ad unit identifier for a " + kind + " ad: the app has no " + kind + " unit on this platform."};
  std::optional<AdFormat> unit_format = test_ad_unit_format(unit_id);
  if (!unit_format) {
    // Reached only when the identifier is no test unit. There is no early exit, so the last of
    // several entries with the same id decides.
    for (const AppAdUnit& unit : def.app_ad_units)
      if (unit.id == unit_id) unit_format = unit.format;
  }
  if (!unit_format) return {false, "Unknown ad unit identifier '" + unit_id + "' for a " + kind + " ad."};
  if (*unit_format != format)
    return {false,
            "Ad unit '" + unit_id + "' is a " + std::string(format_name(*unit_format)) + " unit, not a " + kind + " unit."};
  if (!roll_locked(def.profile.fill_rate)) return {false, def.profile.failure_message};
  return {true, {}};
}

// With a start at 10 and 5 seconds to run, this gives 3 at time 12 and 0 at time 17.
double Core::seconds_left_locked(const Presentation& p) const { return std::max(0.0, p.start + p.seconds - now()); }

void Core::post_event_locked(const std::shared_ptr<AdState>& state, double delay,
                             std::function<void(AdState&, std::unique_lock<std::mutex>&)> call) {
  if (!thread) return;  // shut down: nothing is delivered any more
  // The captured `state` keeps the ad's data alive until the event has run, even if its owner has
  // gone. `destroyed` is therefore tested at delivery, not when posting.
  thread->post_after(delay, [this, state, call = std::move(call)] {
    std::unique_lock lock(mutex);
    if (state->destroyed) return;
    call(*state, lock);
  });
}

namespace {

// Calls `handler` with the lock released: handlers may call back into the SDK.
template <class Handler, class... Args>
void fire(std::unique_lock<std::mutex>& lock, Handler handler, const Args&... args) {
  // `handler` was copied while the lock was still held, but `args` are references, so they must
  // not point into guarded state. Callers touch nothing guarded after this.
  lock.unlock();
  if (handler) handler(args...);
}

}  // namespace

// The outcome and headline are fixed here, so a profile changed during the latency does not alter
// a load under way. Reloading a loaded ad makes it unshowable until the new answer arrives.
void Core::start_load_locked(const std::shared_ptr<AdState>& state, const AdRequest& request) {
  if (state->destroyed) return;
  const LoadAnswer answer = decide_load_locked(state->format, state->unit_id, request);
  // Two quick loads get generations 1 and 2; the first answer then finds 2 in the state and is
  // dropped, so one handler call follows, not two.
  const std::uint64_t generation = ++state->generation;
  state->status = Status::loading;
  const std::string headline = next_headline_locked();
  post_event_locked(state, def.profile.load_latency_seconds,
                    [answer, generation, headline](AdState& ad, std::unique_lock<std::mutex>& lock) {
                      if (ad.generation != generation) return;  // a later load took over
                      if (answer.fills) {
                        ad.status = Status::loaded;
                        ad.ever_loaded = true;
                        ad.headline = headline;
                        fire(lock, ad.events.loaded);
                      } else {
                        ad.status = Status::failed;
                        fire(lock, ad.events.failed_to_load, answer.message);
                      }
                    });
}

// Failures are posted with no delay rather than reported directly, because the caller holds
// `mutex` and a handler may call back into the SDK.
void Core::show_locked(const std::shared_ptr<AdState>& state) {
  if (state->destroyed) return;
  auto fail = [&](std::string message) {
    post_event_locked(state, 0.0, [message](AdState& ad, std::unique_lock<std::mutex>& lock) {
      fire(lock, ad.events.failed_to_show, message);
    });
  };
  if (state->status != Status::loaded) return fail("The ad is not ready to be shown.");
  if (presentation) return fail("Another ad is showing.");
  if (roll_locked(def.profile.show_failure_rate)) {
    state->status = Status::failed;  // what failed to present is used up
    return fail("The ad failed to present.");
  }
  const bool rewarded = state->format == AdFormat::rewarded || state->format == AdFormat::rewarded_interstitial;
  // Each show gets its own `skipped` flag, so skipping one cannot cancel the reward of another.
  presentation = Presentation{std::make_shared<bool>(false), state, now(), def.profile.ad_seconds, rewarded};
  // Back to `created`, the ad needs a new load before it can be shown again.
  if (!def.profile.shown_ad_stays_loaded) state->status = Status::created;
  post_event_locked(state, 0.0, [](AdState& ad, std::unique_lock<std::mutex>& lock) { fire(lock, ad.events.opening); });
  if (rewarded) {
    const std::shared_ptr<bool> skipped = presentation->skipped;
    const Reward reward = def.reward;
    // Due when the countdown ends. A skip can only come before then and marks the presentation,
    // so this pays nothing; a close comes after it, and its closed event runs after this one.
    post_event_locked(state, presentation->seconds, [skipped, reward](AdState& ad, std::unique_lock<std::mutex>& lock) {
      if (*skipped) return;
      // Both handlers are copied before unlocking, since they may be replaced once the lock is
      // free.
      std::function<void(const Reward&)> pay = ad.events.user_earned_reward;
      std::function<void(const Reward&)> callback = ad.reward_callback;
      lock.unlock();
      if (pay) pay(reward);
      if (callback) callback(reward);
    });
  }
}

// Another ad's presentation is left alone. `skipped` stays unset here; a pending reward is stopped
// by the `destroyed` flag that callers set first.
void Core::end_presentation_of_locked(const AdState& state) {
  if (presentation && presentation->ad.get() == &state) presentation.reset();
}

}  // namespace ads::detail
