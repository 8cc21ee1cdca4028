#include "game/intensitae.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/menucode.hpp"
#include "game/saved_progress.hpp"
#include "game/trace.hpp"

void intensitae::awake() {
  const int selected = engine().prefs().read_int(game::keys::kSelectWeapon);
  for (std::size_t i = 0; i < player.size(); ++i) {
    if (static_cast<int>(i) == selected && player[i]) {
      scene().instantiate(player[i], object().position(), object().rotation());
      game::trace::event(engine(), "player_spawned",
                         {game::trace::number("level", menucode::level_no), game::trace::number("weapon", selected)});
    }
  }
}
