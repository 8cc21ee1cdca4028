#pragma once
// The pieces of the menu scene (internal to content): the world behind the screens, the
// shop's weapon stage and the canvas.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class menucode;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

struct MenuSettings;

// A small level map with creatures about, and the main camera circling it slowly.
void build_menu_background(engine::Scene& scene);

// Keeps the turning model of the shown weapon inside the room the shop's controls leave it:
// between the arrows and between the weapon's name and its numbers, at every screen shape. It
// moves the stage camera back until the turning model fits that room. On the camera.
class ShopStageFit : public engine::Component {
 public:
  // How far a turning model reaches from its centre: out from its turning axis, and up or
  // down (tilt included). [Units: wu]
  struct Reach {
    float sideways = 0.0f;
    float vertical = 0.0f;
  };
  engine::Handle<engine::Object> left_arrow, right_arrow, above, below;  // UI rects bounding the room
  std::vector<engine::Handle<engine::Object>> displays;                 // by weapon number
  std::vector<Reach> reaches;  // by weapon number
  float margin = 16.0f;        // kept clear inside the room [Units: canvas px]
  float nearest = 1.9f;        // the camera comes no nearer [Units: wu]

  // Where the camera goes for the model to fit the room of the screen as it is: its distance
  // in front of the model and how far it is raised (below 0: lowered). [Units: wu]
  struct Placing {
    float distance = 0.0f;
    float lift = 0.0f;
  };
  Placing placing(Reach reach) const;
  static constexpr float kEyeBelowModel = 0.02f;  // looks up at it a touch

 protected:
  void late_update() override;
};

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
