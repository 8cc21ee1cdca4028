// The game's executable: parses the command line and runs the game.

#include <iostream>
#include <string_view>
#include <vector>

#include "game_app.hpp"
#include "options.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto options = app::parse_options(args);
  if (!options) {
    std::cerr << app::kGameName << ": " << options.error().message << "\n"
              << "Try '" << app::kGameName << " --help' for the options.\n";
    return 2;
  }
  return app::run_game(options.value(), std::cout, std::cerr);
}
