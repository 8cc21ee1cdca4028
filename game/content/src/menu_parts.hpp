#pragma once
// The pieces of the menu scene (internal to content): the world behind the screens, the
// shop's weapon stage and the canvas.

#include <vector>

#include "engine/core/handle.hpp"
#include "game/ShopStageFit.hpp"

class menucode;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

struct MenuSettings;

// A small level map with creatures about, and the main camera circling it slowly.
void build_menu_background(engine::Scene& scene);

// The shop's stage: its own camera over the menu world and one turning model per weapon
// number (the shop's weapon displays). The stage is shown only with the shop screen.
struct WeaponStage {
  engine::Handle<engine::Object> root;
  std::vector<engine::Handle<engine::Object>> displays;  // by weapon number
  engine::Handle<ShopStageFit> fit;                      // the UI gives it the room's bounds
};
WeaponStage build_weapon_stage(engine::Scene& scene);

// The menu canvas with every screen, wired to `menu` (whose fields it sets).
void build_menu_ui(engine::Scene& scene, menucode& menu, const MenuSettings& settings, const WeaponStage& stage);

}  // namespace game
