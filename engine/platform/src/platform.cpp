/*
 * Checks the form of an address before it is opened, and provides a platform that applies this
 * check but only records what passes.
 */
#include "engine/platform/platform.hpp"

#include <cctype>

#include "engine/core/log.hpp"

namespace engine {

std::string_view platform_kind_name(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::android: return "android";
    case PlatformKind::ios: return "ios";
    case PlatformKind::other: return "other";
  }
  return "other";
}

bool is_openable_address(std::string_view address) {
  if (address.empty() || address.size() > 2048) return false;
  for (char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass. Without the cast they would be negative where char is signed, and
    // be refused here.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    // The first colon ends the scheme and needs something after it: "market:x" passes, "market:"
    // does not.
    if (c == ':') return i + 1 < address.size();
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

bool RecordingPlatform::open_url(std::string_view address) {
  if (!is_openable_address(address)) {
    log::warning("refused to open the address '" + std::string(address) + "'");
    return false;
  }
  opened_.emplace_back(address);
  return true;
}

}  // namespace engine
