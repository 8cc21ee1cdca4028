#include "game/HudReadout.hpp"

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/Cleared.hpp"
#include "game/signals.hpp"

void HudReadout::late_update() {
  if (engine::Text* t = kills_left.get()) {
    // The counter's target steps past the count once the clear has begun, so the target is
    // the one seen first; the player then has none left, not one.
    if (const Cleared* c = counter_.get(scene())) {
      if (target_ < 0) target_ = c->finalcount;
      t->text = std::to_string(std::max(0, target_ - c->count)) + " KILLS LEFT";
    }
  }
  if (engine::Object* o = speed_panel.get()) {
    using hold = game::signals::clock_hold;
    const bool normal = engine().clock().time_scale() == 1.0 || hold::pause || hold::ad;
    if (o->active_self() == normal) o->set_active(!normal);
  }
}
