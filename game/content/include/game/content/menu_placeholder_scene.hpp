#pragma once
// A plain level list standing in for the main menu (build index 0) until the menu is built.

namespace engine {
class Scene;
}

namespace game {
void build_menu_placeholder_scene(engine::Scene& scene);
}
