#include "game/coins.hpp"

#include <algorithm>
#include <limits>

#include "engine/prefs/prefs_store.hpp"
#include "game/saved_progress.hpp"

namespace game {
namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
}  // namespace

std::int32_t coins_after(std::int32_t balance, std::int64_t change) {
  // A change beyond 2^32 either way leaves the range anyway; clamping it keeps the sum in 64 bits.
  // A stored balance below 0 (a damaged store) counts as 0, so that it swallows no grant or payment.
  const std::int64_t sum = std::max<std::int64_t>(balance, 0) + std::clamp(change, -(kMax + 1) * 2, kMax * 2);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMax));
}

bool add_coins(engine::PrefsStore& prefs, std::int32_t amount) {
  return prefs.write_int(keys::kGameScore, coins_after(prefs.read_int(keys::kGameScore), amount));
}

bool add_saturating(engine::PrefsStore& prefs, std::string_view key, std::int32_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(prefs.read_int(key)) + amount;
  return prefs.write_int(key, static_cast<std::int32_t>(std::clamp(sum, kMin, kMax)));
}

}  // namespace game
