#pragma once
// The first network's native ads: a loader that delivers ads made of textures and texts, which
// the app lays out itself and registers element by element so that taps on them reach the ad.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/request.hpp"

namespace ads {

class AdSdk;
namespace detail {
class Core;
}

// An RGBA image, 8 bits per channel, rows from the top.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba{};  // width * height * 4 bytes
};

// Whatever the app uses to name one of its widgets (an object id): the SDK only compares them.
using ElementId = std::uint64_t;

enum class NativeElement { icon, ad_choices_logo, headline, call_to_action, advertiser };

class NativeAd {
 public:
  struct Content {
    std::shared_ptr<const Texture> icon{};
    std::shared_ptr<const Texture> ad_choices_logo{};
    std::vector<std::shared_ptr<const Texture>> images{};
    std::string headline{};
    std::string call_to_action{};
    std::string advertiser{};
    std::string click_address{};
  };
  NativeAd(std::weak_ptr<detail::Core> core, Content content);

  std::shared_ptr<const Texture> icon_texture() const { return content_.icon; }
  std::shared_ptr<const Texture> ad_choices_logo_texture() const { return content_.ad_choices_logo; }
  const std::vector<std::shared_ptr<const Texture>>& image_textures() const { return content_.images; }
  const std::string& headline() const { return content_.headline; }
  const std::string& call_to_action() const { return content_.call_to_action; }
  const std::string& advertiser() const { return content_.advertiser; }

  // Registration replaces what an element kind had before. Any thread.
  void register_image_elements(std::vector<ElementId> elements);
  void register_element(NativeElement kind, ElementId element);
  std::vector<ElementId> image_elements() const;
  std::optional<ElementId> element(NativeElement kind) const;

  // A tap on `element`: when it is registered, the advertiser's address is opened (the user
  // leaves the application) and true is returned. Main thread.
  bool tap(ElementId element);

 private:
  std::weak_ptr<detail::Core> core_;
  Content content_;
  mutable std::mutex mutex_;
  std::vector<ElementId> images_;
  std::optional<ElementId> elements_[5];
};

class NativeAdLoader {
 public:
  struct Events {
    std::function<void(std::shared_ptr<NativeAd> ad)> loaded{};        // on the SDK thread
    std::function<void(const std::string& message)> failed_to_load{};  // on the SDK thread
  };

  NativeAdLoader(AdSdk& sdk, std::string ad_unit_id);
  // No event is delivered once the loader is gone.
  ~NativeAdLoader();
  NativeAdLoader(const NativeAdLoader&) = delete;
  NativeAdLoader& operator=(const NativeAdLoader&) = delete;

  const std::string& ad_unit_id() const { return ad_unit_id_; }
  void set_events(Events events);
  // Requests one native ad; each load delivers one event after the latency.
  void load(const AdRequest& request);

 private:
  struct Shared;
  std::weak_ptr<detail::Core> core_;
  std::shared_ptr<Shared> shared_;
  std::string ad_unit_id_;
};

}  // namespace ads
