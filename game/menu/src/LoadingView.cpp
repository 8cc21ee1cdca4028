/*
 * Fills the bar by the time since the screen was first seen active.
 */
#include "game/LoadingView.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/menucode.hpp"

namespace game {

using engine::Object;

void LoadingView::late_update() {
  const Object* sc = screen.get();
  engine::Image* b = bar.get();
  if (sc == nullptr || b == nullptr) return;
  const double now = engine().clock().time_seconds();
  if (!sc->active_self()) {
    // Marks the screen as hidden, so the next showing starts from an empty bar.
    shown_at_ = -1.0;
    return;
  }
  if (shown_at_ < 0.0) shown_at_ = now;
  // The 3.0 matches the delay in menucode::NextLvlbtn(); change both together.
  b->set_fill_amount(static_cast<float>((now - shown_at_) / 3.0));
  if (engine::Text* t = title.get()) {
    t->text = "LEVEL " + std::to_string(menucode::level_no + 1) + "  -  " +
              (level_name ? level_name(menucode::level_no) : std::string());
  }
}

}  // namespace game
