/*
 * Builds a bare menu scene: a camera, a home screen with eight level buttons and a loading screen
 * that starts hidden. A button click runs choose, which records the level in menucode::level_no,
 * shows the loading screen and schedules start_level to load the level scene. The level number
 * travels in a static member, not in this scene's objects.
 */
#include "game/content/menu_placeholder_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/scenes.hpp"
#include "game/content/ui_kit.hpp"
#include "game/menucode.hpp"

namespace game {
namespace {

// Starts the level scene with the chosen level, after a short loading screen.
class PlaceholderMenu : public engine::Component {
 public:
  engine::Handle<engine::Object> loading;
  void choose(int level) {
    menucode::level_no = level;
    if (engine::Object* l = loading.get()) l->set_active(true);
    // The scene load is put off by 0.5 so that the loading screen just switched on can be drawn
    // first; loading here directly would leave no time for it.
    invoke(&PlaceholderMenu::start_level, 0.5);
  }
  void start_level() { engine().load_scene(kLevelSceneIndex); }
};

}  // namespace

void build_menu_placeholder_scene(engine::Scene& s) {
  engine::Object& eye = s.create_object("Main Camera");
  eye.add<engine::Camera>().main = true;
  engine::RenderWorld::in(s).sky_color = {0.10f, 0.12f, 0.16f};
  auto& menu = s.create_object("Menu").add<PlaceholderMenu>();
  engine::Object& canvas = s.create_object("Canvas");
  canvas.add<engine::Canvas>();
  engine::Object& home = ui::screen(s, canvas, "Home", true);
  engine::Object& title = ui::rect(s, home, "Title", {0.5f, 0}, {0, 90}, {900, 110}, {0.5f, 0});
  ui::label(s, title, "WAVE SHOOTER", 84, ui::kAccent);
  engine::Object& hint = ui::rect(s, home, "Hint", {0.5f, 0}, {0, 210}, {900, 50}, {0.5f, 0});
  ui::label(s, hint, "CHOOSE A LEVEL", 32);
  for (int level = 0; level < 8; ++level) {
    // Four buttons to a row, centred: level 5 falls in column 1, row 1, so x = 230 - 345 = -115
    // and y = 130 - 20 = 110.
    const glm::vec2 at(static_cast<float>(level % 4) * 230.0f - 345.0f, static_cast<float>(level / 4) * 130.0f - 20.0f);
    engine::Button& b = ui::button(s, home, "Level" + std::to_string(level), "LEVEL " + std::to_string(level + 1),
                                   {0.5f, 0.5f}, at, {200, 100});
    engine::Handle<PlaceholderMenu> target(menu);
    b.on_click.push_back([target, level] {
      if (PlaceholderMenu* m = target.get()) m->choose(level);
    });
  }
  engine::Object& loading = ui::screen(s, canvas, "Loading", false);
  ui::image(loading, {0.04f, 0.05f, 0.07f, 1}, true);
  engine::Object& text = ui::rect(s, loading, "Text", {0.5f, 0.5f}, {0, 0}, {600, 90});
  ui::label(s, text, "LOADING...", 54);
  menu.loading = loading.handle();
}

}  // namespace game
