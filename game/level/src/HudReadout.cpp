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
  if (const engine::Object* count = wave_count.get()) {
    const engine::Text* t = count->find_child("Label") != nullptr ? count->find_child("Label")->get<engine::Text>()
                                                                  : nullptr;
    const bool waiting = t != nullptr && t->text.rfind("0/", 0) == 0;  // no wave has come yet
    for (const auto& part : {wave_name, wave_count}) {
      if (engine::Object* o = part.get(); o != nullptr && o->active_self() == waiting) o->set_active(!waiting);
    }
    if (engine::Object* o = wave_waiting.get(); o != nullptr && o->active_self() != waiting) o->set_active(waiting);
  }
  if (engine::Object* o = speed_panel.get()) {
    using hold = game::signals::clock_hold;
    const bool normal = engine().clock().time_scale() == 1.0 || hold::pause || hold::ad;
    if (o->active_self() == normal) o->set_active(!normal);
  }
}
