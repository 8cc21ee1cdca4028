#pragma once
// The weapon the player carries into the levels, named on the home screen's shop button.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class CarriedWeaponView : public engine::Component {
 public:
  engine::Handle<engine::Text> text;

 protected:
  void late_update() override;
};

}  // namespace game
