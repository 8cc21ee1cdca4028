/*
 * Simulates a video ad network: two interfaces to the app share one core, which holds the
 * placements, the video on screen and the random numbers. Initialising either interface starts the
 * loads, and each load ends as a task on the SDK thread that makes the placement ready or tries
 * again. A show uses up a ready placement, records the presentation and starts the next load. The
 * video stays on screen until press() closes or skips it, which posts the result to the
 * main-thread queue. Methods ending in _locked expect the caller to hold the core's mutex, which
 * is not recursive.
 */
#include "ads/video_sdk.hpp"

#include "ads/ad_sdk.hpp"  // kKeptRecords

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/random.hpp"
#include "sdk_thread.hpp"

namespace ads {

const char* show_result_name(ShowResult result) {
  switch (result) {
    case ShowResult::failed: return "failed";
    case ShowResult::skipped: return "skipped";
    case ShowResult::finished: return "finished";
  }
  // Reached by a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

namespace detail {

// One lock guards everything here. Placement loads run on the SDK thread; every callback of
// the app goes through the main-thread queue, posted under the lock so that their order is
// the order of the decisions.
class VideoCore {
 public:
  // `ready` and `loading` are not both true: a load starts for a placement that is neither, and
  // its answer clears `loading` before it sets `ready`.
  struct Placement {
    ContentKind kind = ContentKind::showable_ad;
    bool ready = false;
    bool loading = false;
  };
  // Each interface has its own identifier and test mode, but both draw on the same placements, so
  // a video shown through one is gone for the other.
  struct Interface {
    bool initialized = false;
    std::string game_id;
    bool test_mode = false;
  };
  // `seconds` is copied from the profile when the show starts, so a later set_profile() leaves a
  // running video's length alone. `start` is read from the SDK thread's clock.
  struct Presentation {
    std::string placement;
    double start = 0;
    double seconds = 0;
    bool direct = false;  // shown through the direct-show interface: results go to listeners
    std::function<void(ShowResult)> on_finish;
  };

  // Placements begin empty and nothing loads until an interface is initialised. The queue is kept
  // by reference and must outlive the core. The clock is handed to the thread, and the copy in
  // `def` is dropped.
  VideoCore(const VideoSdkDef& d, MainThreadQueue& q) : def(d), queue(q), random(d.seed) {
    for (const VideoPlacementDef& p : def.placements) placements[p.name] = Placement{p.kind, false, false};
    std::shared_ptr<Clock> clock = def.clock ? def.clock : std::make_shared<RealClock>();
    def.clock = nullptr;
    thread = std::make_unique<SdkThread>(std::move(clock), def.own_thread);
  }

  // Takes no lock, because PlacementContentInterface::initialize() calls it with the mutex held.
  bool supported() const { return def.platform == Platform::android || def.platform == Platform::ios; }

  // A refused identifier leaves `which` as it was, so an earlier successful initialisation stays
  // in force. "1234567" passes; "123456" is too short and "12345a7" has a letter.
  engine::Status initialize_locked(Interface& which, const std::string& game_id, bool test_mode) {
    const bool digits = game_id.size() >= 7 &&
                        std::all_of(game_id.begin(), game_id.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return engine::Error{"'" + game_id + "' is not a game identifier (seven or more decimal digits)"};
    which = Interface{true, game_id, test_mode};
    // Initialising again, or through the second interface, starts no second load for a placement
    // that is ready or loading.
    for (auto& [name, placement] : placements) load_locked(name, placement);
    return engine::Ok{};
  }

  void load_locked(const std::string& name, Placement& placement) {
    if (placement.ready || placement.loading) return;
    // Set before the task is posted, so there is one load under way per placement. The task must
    // not run inside this call, as answer_load() takes the mutex that the caller holds.
    placement.loading = true;
    thread->post_after(def.profile.load_latency_seconds, [this, name] { answer_load(name); });
  }

  // Ends one load. A failed roll waits the full latency again, so with a fill rate of 0 the
  // placement retries without ever becoming ready.
  void answer_load(const std::string& name) {
    std::lock_guard lock(mutex);
    Placement& placement = placements[name];
    // Must come before the retry below: load_locked() returns at once while the flag is set, and
    // the placement would stay empty for good.
    placement.loading = false;
    if (!roll_locked(def.profile.fill_rate)) {
      load_locked(name, placement);  // the network keeps trying
      return;
    }
    placement.ready = true;
    // Readiness is announced to direct-show listeners; users of the placement-content interface
    // have to ask is_ready().
    if (direct.initialized) {
      for (const auto& [id, listener] : listeners)
        if (listener.on_ready) queue.post([call = listener.on_ready, name] { call(name); });
    }
  }

  // True with probability `rate`: 0.25 gives a limit of 1073741824, which a quarter of the 32-bit
  // values lie below. Rates of 0 and 1 or beyond draw no number, so they leave the random sequence
  // where it was.
  bool roll_locked(double rate) {
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return random.next_u32() < rate * 4294967296.0;
  }

  bool ready_locked(const std::string& name) const {
    const auto found = placements.find(name);
    return found != placements.end() && found->second.ready;
  }

  // Starts showing `name`, or posts its failure. `finish` and `start` go to the main thread.
  void show_locked(const std::string& name, bool through_direct, std::function<void()> start,
                   std::function<void(ShowResult)> finish) {
    // Recorded before the outcome is known, so failed shows and unknown names are listed too. The
    // oldest entry makes room for the new one.
    if (shows.size() >= kKeptRecords) shows.erase(shows.begin());
    shows.push_back(name);
    const auto found = placements.find(name);
    const bool can_play = found != placements.end() && found->second.ready && !presentation &&
                          found->second.kind == ContentKind::showable_ad;
    // The failure roll is made just for a video that could play. A show refused because another
    // video is on screen keeps its placement ready.
    if (!can_play || roll_locked(def.profile.show_failure_rate)) {
      if (can_play) {
        found->second.ready = false;  // the video that would not play is used up
        load_locked(name, found->second);
      }
      if (finish) queue.post([finish] { finish(ShowResult::failed); });
      return;
    }
    // The video is used up as it starts, so the next one loads while this one plays.
    found->second.ready = false;
    load_locked(name, found->second);
    presentation = Presentation{name, thread->now(), def.profile.ad_seconds, through_direct, std::move(finish)};
    if (start) queue.post(std::move(start));
  }

  // Needs a presentation to be there. It is moved out and cleared first, so the next show can
  // start even before the posted result has been delivered.
  void finish_locked(ShowResult result) {
    Presentation ended = std::move(*presentation);
    presentation.reset();
    if (ended.on_finish) queue.post([call = std::move(ended.on_finish), result] { call(result); });
  }

  // Listener calls for one direct show, captured now.
  std::vector<DirectShowListener> listeners_copy_locked() const {
    // Copies let the callbacks run on the main thread without the lock, where they may add or
    // remove listeners.
    std::vector<DirectShowListener> copy;
    for (const auto& entry : listeners) copy.push_back(entry.second);
    return copy;
  }

  mutable std::mutex mutex;
  VideoSdkDef def;
  MainThreadQueue& queue;
  engine::Random random;
  std::map<std::string, Placement> placements;
  Interface content;
  Interface direct;
  std::optional<Presentation> presentation;
  std::vector<std::pair<ListenerId, DirectShowListener>> listeners;
  ListenerId next_listener = 1;
  std::vector<std::string> shows;
  std::unique_ptr<SdkThread> thread;  // last member: joined first
};

}  // namespace detail

// --- the placement-content interface ---

bool PlacementContentInterface::is_supported() const { return core_.supported(); }

engine::Status PlacementContentInterface::initialize(const std::string& game_id, bool test_mode) {
  std::lock_guard lock(core_.mutex);
  if (!core_.supported()) return engine::Error{"the placement-content interface is not supported on this platform"};
  return core_.initialize_locked(core_.content, game_id, test_mode);
}

bool PlacementContentInterface::is_initialized() const {
  std::lock_guard lock(core_.mutex);
  return core_.content.initialized;
}

bool PlacementContentInterface::is_ready(const std::string& placement) const {
  std::lock_guard lock(core_.mutex);
  return core_.content.initialized && core_.ready_locked(placement);
}

// Null before initialisation and for an unknown name. A placement that is still loading does give
// content, so having content does not mean that it can be shown now.
std::shared_ptr<PlacementContent> PlacementContentInterface::content(const std::string& placement) const {
  std::lock_guard lock(core_.mutex);
  if (!core_.content.initialized) return nullptr;
  const auto found = core_.placements.find(placement);
  if (found == core_.placements.end()) return nullptr;
  return std::make_shared<PlacementContent>(placement, found->second.kind);
}

// Content that is not a showable ad is ignored without a callback or a record. Other failures
// reach `on_finish` as `failed`, with no `on_start` before it.
void PlacementContentInterface::show(const PlacementContent& content, ShowCallbacks callbacks) {
  if (!content.is_showable_ad()) return;
  std::lock_guard lock(core_.mutex);
  core_.show_locked(content.placement(), false, std::move(callbacks.on_start), std::move(callbacks.on_finish));
}

std::string PlacementContentInterface::game_id() const {
  std::lock_guard lock(core_.mutex);
  return core_.content.game_id;
}

bool PlacementContentInterface::test_mode() const {
  std::lock_guard lock(core_.mutex);
  return core_.content.test_mode;
}

// --- the direct-show interface ---

engine::Status DirectShowInterface::initialize(const std::string& game_id, bool test_mode) {
  std::lock_guard lock(core_.mutex);
  engine::Status status = core_.initialize_locked(core_.direct, game_id, test_mode);
  if (!status) {
    // The caller gets the error as the return value, and the listeners registered at this moment
    // get it through the queue.
    for (const DirectShowListener& listener : core_.listeners_copy_locked())
      if (listener.on_error)
        core_.queue.post([call = listener.on_error, message = status.error().message] { call(message); });
  }
  return status;
}

bool DirectShowInterface::is_initialized() const {
  std::lock_guard lock(core_.mutex);
  return core_.direct.initialized;
}

// Must not hold the mutex here, since the overload locks it.
bool DirectShowInterface::is_ready() const { return is_ready(core_.def.default_placement); }

bool DirectShowInterface::is_ready(const std::string& placement) const {
  std::lock_guard lock(core_.mutex);
  return core_.direct.initialized && core_.ready_locked(placement);
}

// The listeners are fixed when the show is asked for: one added during the video hears nothing of
// its end, and one removed meanwhile is still called.
void DirectShowInterface::show(const std::string& placement) {
  std::lock_guard lock(core_.mutex);
  const std::vector<DirectShowListener> listeners = core_.listeners_copy_locked();
  // This refusal goes to `on_error`, not `on_finish`, and does not appear in shows().
  if (!core_.direct.initialized) {
    for (const DirectShowListener& listener : listeners)
      if (listener.on_error) core_.queue.post([call = listener.on_error] { call("The video SDK is not initialised."); });
    return;
  }
  auto start = [listeners, placement] {
    for (const DirectShowListener& listener : listeners)
      if (listener.on_start) listener.on_start(placement);
  };
  auto finish = [listeners, placement](ShowResult result) {
    for (const DirectShowListener& listener : listeners)
      if (listener.on_finish) listener.on_finish(placement, result);
  };
  core_.show_locked(placement, true, start, finish);
}

// Identifiers count up from 1 and are not handed out again, so an old one cannot remove a newer
// listener.
ListenerId DirectShowInterface::add_listener(DirectShowListener listener) {
  std::lock_guard lock(core_.mutex);
  const ListenerId id = core_.next_listener++;
  core_.listeners.emplace_back(id, std::move(listener));
  return id;
}

// An unknown identifier changes nothing. Calls already posted hold their own copies and still
// arrive.
void DirectShowInterface::remove_listener(ListenerId id) {
  std::lock_guard lock(core_.mutex);
  auto& listeners = core_.listeners;
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const auto& e) { return e.first == id; }),
                  listeners.end());
}

std::string DirectShowInterface::game_id() const {
  std::lock_guard lock(core_.mutex);
  return core_.direct.game_id;
}

bool DirectShowInterface::test_mode() const {
  std::lock_guard lock(core_.mutex);
  return core_.direct.test_mode;
}

// --- the SDK ---

VideoSdk::VideoSdk(VideoSdkDef def)
    : core_(std::make_unique<detail::VideoCore>(def, queue_)), placement_content_(*core_), direct_show_(*core_) {}

// Ends the thread while the rest of the core is whole, because load tasks use its members. The
// mutex is not taken, as a running task may need it to finish.
VideoSdk::~VideoSdk() { core_->thread.reset(); }

// Loads already posted keep their old latency but roll with the new fill rate when they end.
void VideoSdk::set_profile(NetworkProfile profile) {
  std::lock_guard lock(core_->mutex);
  core_->def.profile = std::move(profile);
}

std::optional<FullScreenView> VideoSdk::full_screen(const ScreenSize& screen) const {
  std::lock_guard lock(core_->mutex);
  if (!core_->presentation) return std::nullopt;
  const auto& p = *core_->presentation;
  FullScreenView view;
  view.kind = "video";
  view.source = p.placement;
  view.headline = "Test video";
  // With a start at 10, a length of 15 and the clock at 22, 3 seconds are left and skip is
  // offered; from 25 on it reads 0 and close is offered instead.
  view.seconds_left = std::max(0.0, p.start + p.seconds - core_->thread->now());
  view.rewarded = false;
  view.skip_offered = view.seconds_left > 0.0;
  view.close_offered = !view.skip_offered;
  view.skip_rect = skip_control_rect(screen);
  view.close_rect = close_control_rect(screen);
  return view;
}

bool VideoSdk::is_showing_full_screen() const {
  std::lock_guard lock(core_->mutex);
  return core_->presentation.has_value();
}

// Returns whether the control did something. Close works once the time is up and skip until then,
// matching what full_screen() offers.
bool VideoSdk::press(FullScreenControl control) {
  std::unique_lock lock(core_->mutex);
  if (!core_->presentation) return false;
  const auto& p = *core_->presentation;
  const bool over = p.start + p.seconds <= core_->thread->now();
  switch (control) {
    case FullScreenControl::close:
      if (!over) return false;
      core_->finish_locked(ShowResult::finished);
      return true;
    case FullScreenControl::skip:
      if (over) return false;
      core_->finish_locked(ShowResult::skipped);
      return true;
    case FullScreenControl::ad: {
      // Copied under the lock and called after it is released, so the app's function may call back
      // into the SDK without a deadlock. The video stays on screen.
      const auto open = core_->def.open_address;
      const std::string address = core_->def.click_address;
      lock.unlock();
      if (open) open(address);
      return true;
    }
  }
  return false;
}

std::vector<std::string> VideoSdk::shows() const {
  std::lock_guard lock(core_->mutex);
  return core_->shows;
}

// Runs without the mutex, which the load tasks take themselves.
void VideoSdk::settle() { core_->thread->settle(); }
void VideoSdk::deliver_due() { core_->thread->pump(); }
double VideoSdk::now() const { return core_->thread->now(); }

}  // namespace ads
