#pragma once
// Every process-wide static of the game back to its start value (false or 0), as at a fresh
// start of the app. For tests.

namespace game {
void reset_statics();
}
