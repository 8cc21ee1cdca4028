#pragma once
// A small lit map with a creature, effects and the play screen's HUD and controls: what the
// app opens until the menu and level scenes are built, and the fixture of the screenshots.

namespace engine {
class Scene;
}

namespace game {

void build_showcase_scene(engine::Scene& scene);

}  // namespace game
