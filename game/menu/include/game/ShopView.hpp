#pragma once
// The shop's texts and bars for the displayed weapon, the numbers that matter for its class
// (shop_stats); the 3D stage shows only with the shop.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/models/weapon_lineup.hpp"

class menucode;

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class ShopView : public engine::Component {
 public:
  engine::Handle<menucode> menu;
  engine::Handle<engine::Object> stage;
  engine::Handle<engine::Text> name;
  engine::Handle<engine::Text> kind;
  engine::Handle<engine::Text> counter;
  engine::Handle<engine::Object> equipped;
  engine::Handle<engine::Text> labels[kShopStatCount];
  engine::Handle<engine::Image> bars[kShopStatCount];
  engine::Handle<engine::Text> values[kShopStatCount];

 protected:
  void late_update() override;
};

}  // namespace game
