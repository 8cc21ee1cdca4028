#pragma once
// The coin panel shows over the home, level list, shop and settings screens.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class menucode;

namespace engine {
class Object;
}  // namespace engine

namespace game {

class CoinPanelView : public engine::Component {
 public:
  engine::Handle<menucode> menu;
  engine::Handle<engine::Object> panel;

 protected:
  void late_update() override;
};

}  // namespace game
