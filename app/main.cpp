// The game's executable: parses the command line and runs the game. In a browser the page
// passes its arguments, and the game starts once the saved progress is back from the
// browser's storage.

#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string_view>
#include <vector>

#include "engine/core/startup_timings.hpp"
#include "game_app.hpp"
#include "options.hpp"
#if defined(__EMSCRIPTEN__) && !defined(WAVESHOOTER_NODE)
#include <emscripten.h>

#include "web_storage.hpp"
#endif

namespace {

#if defined(__EMSCRIPTEN__) && !defined(WAVESHOOTER_NODE)
app::Options page_options;

bool data_dir_mounted = false;

// Waits, frame by frame, for the tab's lock on the saved progress, then for the browser's
// storage; then the game takes the main loop over. A second tab reads nothing and says why.
void start_when_storage_is_ready() {
  switch (app::web::tab_lock()) {
    case app::web::TabLock::waiting: return;
    case app::web::TabLock::refused:
      emscripten_cancel_main_loop();
      app::web::show_page_message(
          "The game is already open in another tab of this browser. Play on there, or close it and reload this page.");
      return;
    case app::web::TabLock::held: break;
  }
  if (!data_dir_mounted) {
    data_dir_mounted = true;
    app::web::mount_data_dir();
  }
  if (!app::web::data_dir_ready()) return;
  emscripten_cancel_main_loop();
  const int status = app::run_game(page_options, std::cout, std::cerr);
  if (status != 0) std::cerr << app::kGameName << ": the game stopped (status " << status << ")\n";
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One allocator arena for every thread. glibc otherwise gives the threads that work beside
  // the main one (the navigation bake and the music of each level, the ad networks) arenas
  // of their own, which keep the bake's few megabytes once it has freed them; as the threads
  // come and go and take one arena or another, a long run's resident size creeps up while
  // the memory in use stays flat. Those threads allocate little and seldom: sharing costs nothing.
  mallopt(M_ARENA_MAX, 1);
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto options = app::parse_options(args);
  if (options && options.value().timings) engine::startup::enable();
  if (!options) {
    std::cerr << app::kGameName << ": " << options.error().message << "\n"
              << "Try '" << app::kGameName << " --help' for the options.\n";
    return 2;
  }
#if defined(__EMSCRIPTEN__) && !defined(WAVESHOOTER_NODE)
  const bool in_page = !options.value().headless && options.value().screenshot.empty() && !options.value().show_help &&
                       !options.value().show_version;
  if (in_page) {
    page_options = options.value();
    if (page_options.data_dir.empty()) page_options.data_dir = app::web::kDataDir;
    app::web::request_tab_lock();
    emscripten_set_main_loop(start_when_storage_is_ready, 0, 1);
    return 0;
  }
#endif
  return app::run_game(options.value(), std::cout, std::cerr);
}
