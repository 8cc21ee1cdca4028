#include <emscripten.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

// The address reaches the page as a string argument, never as script text.
// The JavaScript below keeps its own layout: clang-format would break its === and its regular expressions.
// clang-format off
EM_JS(void, waveshooter_open_in_new_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener"); });
// clang-format on

namespace engine {

bool BrowserPlatform::open_url(std::string_view address) {
  // A page may be told to open only web pages: any other scheme (javascript: above all)
  // would run in the game's own page.
  const bool web_page = address.substr(0, 8) == "https://" || address.substr(0, 7) == "http://";
  if (!web_page || !is_openable_address(address)) {
    log::warning("refused to open the address '" + std::string(address) + "'");
    return false;
  }
  const std::string copy(address);
  waveshooter_open_in_new_tab(copy.c_str());
  return true;
}

}  // namespace engine
