/*
 * Maps between ad formats with their platforms and the network's test unit identifiers, using one
 * fixed table searched in both directions. The core uses the reverse lookup to check that a unit
 * belongs to the format being loaded.
 */
#include "ads/ad_units.hpp"

#include <array>

namespace ads {
namespace {

// One row of the table. The id views a string literal, so it stays valid for the whole run.
struct TestUnit {
  AdFormat format;
  Platform platform;
  std::string_view id;
};

// Our simulated network's published test units (the numbers mean nothing).
constexpr std::array<TestUnit, 10> kTestUnits{{
    {AdFormat::banner, Platform::android, "sim-app-pub-0000000000000000/1000000001"},
    {AdFormat::interstitial, Platform::android, "sim-app-pub-0000000000000000/1000000002"},
    {AdFormat::rewarded, Platform::android, "sim-app-pub-0000000000000000/1000000003"},
    {AdFormat::rewarded_interstitial, Platform::android, "sim-app-pub-0000000000000000/1000000004"},
    {AdFormat::native, Platform::android, "sim-app-pub-0000000000000000/1000000005"},
    {AdFormat::banner, Platform::ios, "sim-app-pub-0000000000000000/2000000001"},
    {AdFormat::interstitial, Platform::ios, "sim-app-pub-0000000000000000/2000000002"},
    {AdFormat::rewarded, Platform::ios, "sim-app-pub-0000000000000000/2000000003"},
    {AdFormat::rewarded_interstitial, Platform::ios, "sim-app-pub-0000000000000000/2000000004"},
    {AdFormat::native, Platform::ios, "sim-app-pub-0000000000000000/2000000005"},
}};

}  // namespace

// These names also go into load failure messages and the full-screen view, so changing one changes
// text the app receives.
std::string_view format_name(AdFormat format) {
  switch (format) {
    case AdFormat::banner: return "banner";
    case AdFormat::interstitial: return "interstitial";
    case AdFormat::rewarded: return "rewarded";
    case AdFormat::rewarded_interstitial: return "rewarded interstitial";
    case AdFormat::native: return "native";
  }
  return "unknown";
}

// Gives an empty string for a pair that is not in the table; a load with an empty identifier is
// answered with a failure.
std::string test_ad_unit_id(AdFormat format, Platform platform) {
  for (const TestUnit& unit : kTestUnits)
    if (unit.format == format && unit.platform == platform) return std::string(unit.id);
  return {};
}

// The match is exact and the first row wins, so identifiers must stay unique across platforms.
// Nothing found is not yet an error: the core then looks in the app's own units.
std::optional<AdFormat> test_ad_unit_format(std::string_view id) {
  for (const TestUnit& unit : kTestUnits)
    if (unit.id == id) return unit.format;
  return std::nullopt;
}

}  // namespace ads
