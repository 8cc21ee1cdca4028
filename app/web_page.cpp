#include "web_page.hpp"

#include <emscripten.h>

#include <utility>

namespace {

app::web::PageLifecycle page_lifecycle;

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void waveshooter_page_hidden() {
  if (page_lifecycle.hidden) page_lifecycle.hidden();
}
EMSCRIPTEN_KEEPALIVE void waveshooter_page_shown() {
  if (page_lifecycle.shown) page_lifecycle.shown();
}
}

// Each of the three events may come alone (a tab switch hides, a phone may freeze a page
// without hiding it, a closed tab may only say pagehide), and several may follow each other:
// the game hears the first, and comes back when the page is visible and running again.
// The JavaScript below keeps its own layout: clang-format would break its === and its regular expressions.
// clang-format off
EM_JS(void, waveshooter_watch_page, (), {
  if (typeof document === "undefined") return;
  var away = false;
  var hide = function() {
    if (away) return;
    away = true;
    _waveshooter_page_hidden();
  };
  var show = function() {
    if (!away || document.visibilityState !== "visible") return;
    away = false;
    _waveshooter_page_shown();
  };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") hide(); else show();
  });
  window.addEventListener("pagehide", hide);
  document.addEventListener("freeze", hide);
  window.addEventListener("pageshow", show);
  document.addEventListener("resume", show);
});
// clang-format on

namespace app::web {

void watch_page_lifecycle(PageLifecycle lifecycle) {
  page_lifecycle = std::move(lifecycle);
  waveshooter_watch_page();
}

}  // namespace app::web
