#pragma once
// Hides the creature's health bar once it is dying: a dead body carries no bar.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class enemycontroller;

namespace engine {
class Object;
}

namespace game {

class HideBarWhenDead : public engine::Component {
 public:
  engine::Handle<engine::Object> bar;

 protected:
  void late_update() override;

 private:
  engine::Handle<enemycontroller> controller_;
};

}  // namespace game
