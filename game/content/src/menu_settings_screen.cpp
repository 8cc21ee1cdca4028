#include "menu_settings_screen.hpp"

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "game/content/ui_kit.hpp"

namespace game {

void build_settings_screen(engine::Scene& s, engine::Object& screen, std::function<void()> back) {
  engine::Object& title = ui::rect(s, screen, "Title", {0.5f, 0}, {0, 44}, {700, 80}, {0.5f, 0});
  ui::label(s, title, "SETTINGS", 62, ui::kAccent);
  engine::Button& b = ui::button(s, screen, "Back", "BACK", {0, 0}, {140, 88}, {200, 96});
  b.on_click.push_back(std::move(back));
}

}  // namespace game
