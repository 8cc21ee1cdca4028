#include "game/intensitae.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/signals.hpp"
#include "game/stored_index.hpp"
#include "game/trace.hpp"

void intensitae::awake() {
  if (player.empty()) return;
  // A stored number without a rig (an edited store) equips weapon 0: never a level without a player.
  const int selected = game::equipped_weapon(engine().prefs(), static_cast<int>(player.size()));
  for (std::size_t i = 0; i < player.size(); ++i) {
    if (static_cast<int>(i) == selected && player[i]) {
      scene().instantiate(player[i], object().position(), object().rotation());
      game::trace::event(
          engine(), "player_spawned",
          {game::trace::number("level", game::signals::menucode::level_no), game::trace::number("weapon", selected)});
    }
  }
}
