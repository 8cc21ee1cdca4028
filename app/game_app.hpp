#pragma once
// The whole game process: opens the saved progress, sets up the engine and the game's
// scenes, then plays in a window or runs headless.

#include <iosfwd>

#include "options.hpp"

namespace app {

// Runs the game as `options` say. Returns the process exit code; every failure has printed
// one clear line to `err` first. Stored progress is never changed by a failure.
int run_game(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
