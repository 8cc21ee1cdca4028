#pragma once
// The small components that dress the menu's screens from its state, every frame after the
// menu's refresh (internal to content).

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "game/content/weapon_content.hpp"

class menucode;

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The coin panel shows over the home, level list, shop and settings screens.
class CoinPanelView : public engine::Component {
 public:
  engine::Handle<menucode> menu;
  engine::Handle<engine::Object> panel;

 protected:
  void late_update() override;
};

// A level card: the lock over a level that cannot be chosen yet, the frame round the chosen one.
class LevelCardView : public engine::Component {
 public:
  int level = 0;
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Object> lock;
  engine::Handle<engine::Object> chosen;
  engine::Handle<engine::Object> cleared;  // shown once the level has been cleared
  engine::Handle<menucode> menu;

 protected:
  void late_update() override;
};

// The weapon the player carries into the levels, named on the home screen's shop button.
class CarriedWeaponView : public engine::Component {
 public:
  engine::Handle<engine::Text> text;

 protected:
  void late_update() override;
};

// The level list's line under the cards: what to do, or which level START plays.
class LevelListHint : public engine::Component {
 public:
  engine::Handle<engine::Text> text;
  engine::Handle<menucode> menu;

 protected:
  void late_update() override;
};

// The shop's texts and bars for the displayed weapon; the 3D stage shows only with the shop.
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

// The loading screen's bar fills over the 3 s before the level loads.
class LoadingView : public engine::Component {
 public:
  engine::Handle<engine::Object> screen;
  engine::Handle<engine::Image> bar;
  engine::Handle<engine::Text> title;

 protected:
  void late_update() override;

 private:
  double shown_at_ = -1.0;
};

}  // namespace game
