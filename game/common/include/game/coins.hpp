#pragma once
// Changes of the stored coin balance ("GameScore") and of other stored sums ("Reward"):
// every change saturates, so a balance stored near the 32-bit limit neither wraps nor
// overflows. The coin balance never goes below 0.

#include <cstdint>
#include <string_view>

namespace engine {
class PrefsStore;
}

namespace game {

// The balance after `change` (a payment is negative), held to 0..INT32_MAX; a balance below 0
// counts as 0 before the change is added.
std::int32_t coins_after(std::int32_t balance, std::int64_t change);
// Adds `amount` to the stored "GameScore", saturating. Returns whether the write was saved.
bool add_coins(engine::PrefsStore& prefs, std::int32_t amount);
// Adds `amount` to the stored sum under `key`, held to the 32-bit range. Returns whether saved.
bool add_saturating(engine::PrefsStore& prefs, std::string_view key, std::int32_t amount);

}  // namespace game
