/*
 * Builds simulated native ads and reports taps on them. A load draws its answer and contents under
 * the Core's lock, then posts an event that makes the textures on the SDK thread and hands a
 * finished NativeAd to the `loaded` handler. The app then registers the elements it drew, and
 * tap() opens the click address only for those. Registrations have a lock of their own in the ad;
 * the loader's handlers are guarded by the Core's mutex.
 */
#include "ads/native_ad.hpp"

#include <array>

#include "ads/ad_sdk.hpp"
#include "core.hpp"

namespace ads {
namespace {

constexpr std::array<const char*, 4> kCallsToAction{"Install", "Open", "Play now", "Learn more"};
constexpr std::array<const char*, 4> kAdvertisers{"Lantern Works", "Pebble Studio", "North Pier Games", "Small Orbit"};

}  // namespace

NativeAd::NativeAd(std::weak_ptr<detail::Core> core, Content content)
    : core_(std::move(core)), content_(std::move(content)) {}

void NativeAd::register_image_elements(std::vector<ElementId> elements) {
  std::lock_guard lock(mutex_);
  // Replaces the whole list, so images from an earlier call stop being tappable.
  images_ = std::move(elements);
}

void NativeAd::register_element(NativeElement kind, ElementId element) {
  std::lock_guard lock(mutex_);
  elements_[static_cast<int>(kind)] = element;
}

std::vector<ElementId> NativeAd::image_elements() const {
  std::lock_guard lock(mutex_);
  return images_;
}

std::optional<ElementId> NativeAd::element(NativeElement kind) const {
  std::lock_guard lock(mutex_);
  return elements_[static_cast<int>(kind)];
}

bool NativeAd::tap(ElementId element) {
  bool registered = false;
  {
    std::lock_guard lock(mutex_);
    for (ElementId image : images_) registered = registered || image == element;
    // An empty optional equals no element, so kinds that were not registered never match.
    for (const std::optional<ElementId>& known : elements_) registered = registered || known == element;
  }
  // The ad's own lock is already released here, so it is never held together with the Core's.
  if (!registered) return false;
  std::function<void(const std::string&)> open;
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    open = core->def.open_address;
  }
  // Called with neither lock held, so the opener may call back into the ad or the SDK. The tap
  // counts as handled even without an opener.
  if (open) open(content_.click_address);
  return true;
}

// Shared with the events in flight, so an answer can still read `destroyed` after the loader
// itself is gone.
struct NativeAdLoader::Shared {
  Events events;
  bool destroyed = false;
};

NativeAdLoader::NativeAdLoader(AdSdk& sdk, std::string ad_unit_id)
    : core_(sdk.core_), shared_(std::make_shared<Shared>()), ad_unit_id_(std::move(ad_unit_id)) {}

NativeAdLoader::~NativeAdLoader() {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    shared_->destroyed = true;
  }
}

void NativeAdLoader::set_events(Events events) {
  if (auto core = core_.lock()) {
    std::lock_guard lock(core->mutex);
    shared_->events = std::move(events);
  }
}

void NativeAdLoader::load(const AdRequest& request) {
  auto core = core_.lock();
  if (!core || !core->thread) return;
  std::lock_guard lock(core->mutex);
  const detail::LoadAnswer answer = core->decide_load_locked(AdFormat::native, ad_unit_id_, request);
  // What the ad shows is drawn now, on the main thread, so that a seed gives the same ads.
  const std::uint32_t seed = core->random.next_u32();
  NativeAd::Content content;
  content.headline = core->next_headline_locked();
  content.call_to_action = kCallsToAction[seed % kCallsToAction.size()];
  // Without the division both indexes would be equal, as both tables have four entries. Seed 30
  // gives 30 % 4 = 2, "Play now", and 30 / 7 = 4, 4 % 4 = 0, "Lantern Works".
  content.advertiser = kAdvertisers[(seed / 7) % kAdvertisers.size()];
  content.click_address = core->def.click_address;
  const int images = core->def.profile.native_image_count;
  // A raw pointer is enough inside the event, because the Core owns the thread that runs it. The
  // ad outlives the event and so gets the weak one.
  detail::Core* raw = core.get();
  std::weak_ptr<detail::Core> weak = core_;
  raw->thread->post_after(core->def.profile.load_latency_seconds,
                          [raw, weak, shared = shared_, answer, seed, images, content]() mutable {
                            std::function<void(std::shared_ptr<NativeAd>)> loaded;
                            std::function<void(const std::string&)> failed;
                            {
                              std::lock_guard inner(raw->mutex);
                              if (shared->destroyed) return;
                              // Handlers are read when the answer arrives, so those set after
                              // load() but before the answer are used.
                              loaded = shared->events.loaded;
                              failed = shared->events.failed_to_load;
                            }
                            if (!answer.fills) {
                              if (failed) failed(answer.message);
                              return;
                            }
                            // Textures are made on the SDK thread, as a real SDK decodes them there.
                            content.icon = std::make_shared<Texture>(detail::make_icon_texture(seed));
                            content.ad_choices_logo = std::make_shared<Texture>(detail::make_ad_choices_texture());
                            for (int i = 0; i < images; ++i)
                              content.images.push_back(std::make_shared<Texture>(detail::make_image_texture(seed, i)));
                            if (loaded) loaded(std::make_shared<NativeAd>(weak, std::move(content)));
                          });
}

}  // namespace ads
