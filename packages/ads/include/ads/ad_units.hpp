#pragma once
// Ad unit identifiers of the first network. The network publishes one test identifier per
// format and platform, which always fills (as far as the profile lets it); an app's own units
// are registered with the SDK (AdSdkDef::app_ad_units). Any other identifier fails to load
// with a message that names it.

#include <optional>
#include <string>
#include <string_view>

namespace ads {

enum class AdFormat { banner, interstitial, rewarded, rewarded_interstitial, native };
enum class Platform { android, ios, other };

// "banner", "interstitial", "rewarded", "rewarded interstitial" or "native".
std::string_view format_name(AdFormat format);

// The network's published test identifier of `format` on `platform`; empty on a platform the
// network does not serve (what an app on an unexpected platform has to pass on).
std::string test_ad_unit_id(AdFormat format, Platform platform);

// The format of a test identifier, or nothing when `id` is none of them.
std::optional<AdFormat> test_ad_unit_format(std::string_view id);

// One of the app's own ad units, known to the simulated network.
struct AppAdUnit {
  std::string id{};
  AdFormat format = AdFormat::banner;
};

}  // namespace ads
