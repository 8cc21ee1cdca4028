/*
 * Turns a line of text into a NetworkProfile and back. The parser walks the comma-separated items
 * from left to right: a profile name may come first and sets the base, then each key=value item
 * overwrites one field, so the last of two equal keys wins. The first bad item ends the parse with
 * an error, and no partial profile is returned. describe() writes the same syntax, so its text can
 * be parsed again.
 */
#include "ads/profile.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace ads {
namespace {

// Quoted in the errors for an empty profile, an unknown name and an unknown key, so a new key or
// name has to be added here too.
constexpr std::string_view kHelp =
    "expected always, never, slow, flaky or key=value items (fill, latency, init, show_fail, "
    "seconds, stays_loaded, images, message)";

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<double> parse_number(std::string_view text) {
  // strtod accepts the forms a person types ("2", "0.5", "1e-3"); it needs a terminated text.
  const std::string owned(text);
  if (owned.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(owned.c_str(), &end);
  // The whole text must be used up, so "2s" fails. strtod also reads "nan" and "inf"; NaN has to
  // stop here because it would pass range tests such as v < 0.0 || v > 1.0.
  if (end != owned.c_str() + owned.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<NetworkProfile> named_profile(std::string_view name) {
  NetworkProfile profile;
  // The default profile as it stands; the other names change only the fields they set.
  if (name == "always") return profile;
  if (name == "never") {
    profile.fill_rate = 0.0;
    return profile;
  }
  if (name == "slow") {
    profile.load_latency_seconds = 6.0;
    profile.init_latency_seconds = 3.0;
    return profile;
  }
  if (name == "flaky") {
    profile.fill_rate = 0.5;
    profile.load_latency_seconds = 1.5;
    profile.show_failure_rate = 0.2;
    profile.failure_message = "Network error.";
    return profile;
  }
  return std::nullopt;
}

engine::Error bad(std::string_view item, std::string_view why) {
  return engine::Error{"bad ads profile item '" + std::string(item) + "': " + std::string(why)};
}

}  // namespace

engine::Result<NetworkProfile> parse_network_profile(std::string_view text) {
  NetworkProfile profile;
  if (trim(text).empty()) return engine::Error{"empty ads profile (" + std::string(kHelp) + ")"};
  bool first = true;
  while (true) {
    const std::size_t comma = text.find(',');
    // With no comma left, `comma` is npos and substr takes the rest. A trailing comma leaves an
    // empty item, which fails as an unknown name.
    const std::string_view item = trim(text.substr(0, comma));
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      std::optional<NetworkProfile> named = named_profile(item);
      if (!named) return engine::Error{"unknown ads profile '" + std::string(item) + "' (" + std::string(kHelp) + ")"};
      if (!first) return bad(item, "a profile name comes first, before any key=value item");
      // Overwrites every field, which is why a name is refused after the first item.
      // "slow,latency=2" gives a latency of 2 and keeps the init latency of 3.
      profile = *named;
    } else {
      const std::string_view key = trim(item.substr(0, equals));
      // Split at the first '=' only, so a message may contain more of them. It can't contain a
      // comma, which would start the next item.
      const std::string_view value = trim(item.substr(equals + 1));
      if (key == "message") {
        profile.failure_message = std::string(value);
      } else if (key == "stays_loaded") {
        if (value == "true" || value == "1") profile.shown_ad_stays_loaded = true;
        else if (value == "false" || value == "0") profile.shown_ad_stays_loaded = false;
        else return bad(item, "stays_loaded is true, false, 1 or 0");
      } else if (key != "fill" && key != "show_fail" && key != "latency" && key != "init" && key != "seconds" &&
                 key != "images") {
        return bad(item, "unknown key '" + std::string(key) + "' (" + std::string(kHelp) + ")");
      } else {
        const std::optional<double> number = parse_number(value);
        if (!number) return bad(item, "'" + std::string(value) + "' is not a number");
        const double v = *number;
        if (key == "fill" || key == "show_fail") {
          if (v < 0.0 || v > 1.0) return bad(item, "a rate is from 0 to 1");
          (key == "fill" ? profile.fill_rate : profile.show_failure_rate) = v;
        } else if (key == "latency" || key == "init") {
          if (v < 0.0 || v > 3600.0) return bad(item, "a latency is from 0 to 3600 seconds");
          (key == "latency" ? profile.load_latency_seconds : profile.init_latency_seconds) = v;
        } else if (key == "seconds") {
          if (v <= 0.0 || v > 600.0) return bad(item, "an ad lasts more than 0 and at most 600 seconds");
          profile.ad_seconds = v;
        } else {  // images
          // Reached by any accepted numeric key without a branch above, so a new key needs its own
          // branch as well as a place in the list of known keys.
          if (v < 0.0 || v > 8.0 || v != std::floor(v)) return bad(item, "images is a whole number from 0 to 8");
          profile.native_image_count = static_cast<int>(v);
        }
      }
    }
    first = false;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return profile;
}

std::string describe(const NetworkProfile& p) {
  char numbers[256];
  // %g keeps six significant digits, so 0.1234567 comes out as 0.123457.
  std::snprintf(numbers, sizeof numbers, "fill=%g,latency=%g,init=%g,show_fail=%g,seconds=%g,stays_loaded=%s,images=%d",
                p.fill_rate, p.load_latency_seconds, p.init_latency_seconds, p.show_failure_rate, p.ad_seconds,
                p.shown_ad_stays_loaded ? "true" : "false", p.native_image_count);
  std::string text = numbers;
  // A message with a comma is left out, since the parser would cut it there and fail on the
  // remainder.
  if (p.failure_message.find(',') == std::string::npos) text += ",message=" + p.failure_message;
  return text;
}

}  // namespace ads
