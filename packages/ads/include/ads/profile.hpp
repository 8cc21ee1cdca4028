#pragma once
// A network profile: what a simulated ad network does with the app's requests. The same kind
// of profile drives both networks. The app takes one from its `--ads PROFILE` option; tests
// build one directly or parse one.

#include <string>
#include <string_view>

#include "engine/core/result.hpp"

namespace ads {

struct NetworkProfile {
  double fill_rate = 1.0;                    // chance that a load fills [Limit: 0..1]
  double load_latency_seconds = 0.3;         // from a load to its answer [Units: s] [Limit: >= 0]
  double init_latency_seconds = 0.1;         // from initialisation to its completion [Units: s]
  double show_failure_rate = 0.0;            // chance that showing a loaded ad fails [Limit: 0..1]
  double ad_seconds = 5.0;                   // countdown of a full-screen ad or video [Units: s] [Limit: > 0]
  bool shown_ad_stays_loaded = false;        // a shown full-screen ad can be shown again
  int native_image_count = 1;                // images of a native ad [Limit: 0..8]
  std::string failure_message = "No fill.";  // delivered with every failed load
};

// The profile of a network that fills every request after a short latency.
inline NetworkProfile default_profile() { return {}; }

// Parses "always", "never", "slow", "flaky" or comma-separated key=value items, optionally
// after one of those names ("flaky,latency=3"). Keys: fill, latency, init, show_fail, seconds,
// stays_loaded (true/false/1/0), images, message. A bad text names the item at fault.
engine::Result<NetworkProfile> parse_network_profile(std::string_view text);

// The profile as text that parse_network_profile() reads back to the same profile (without the
// message when it holds a comma).
std::string describe(const NetworkProfile& profile);

}  // namespace ads
