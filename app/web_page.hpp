#pragma once
// The web build's page as a phone's app: when the page is hidden or closed (`visibilitychange`,
// `pagehide`, `freeze`) the game goes to the background and everything it saved is kept before
// the browser's handler returns; when it is shown again the game comes back.

#include <functional>

namespace app::web {

struct PageLifecycle {
  std::function<void()> hidden;  // the page is hidden, frozen or going away
  std::function<void()> shown;   // the page is shown again
};

// Starts watching the page (nothing happens outside a page, under node). The functions must
// live as long as the page: the web build's main loop never returns.
void watch_page_lifecycle(PageLifecycle lifecycle);

}  // namespace app::web
