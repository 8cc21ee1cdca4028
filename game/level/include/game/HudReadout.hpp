#pragma once
// The play screen's readouts that need the level's state: the kills left to clear the level,
// and the game-speed text, shown only while the player has the game run at another speed (not
// while the pause or an ad holds the clock).

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/partner.hpp"

class Cleared;

namespace engine {
class Object;
class Text;
}  // namespace engine

class HudReadout : public engine::Component {
 public:
  engine::Handle<engine::Text> kills_left;      // "12 KILLS LEFT"
  engine::Handle<engine::Object> speed_panel;   // holds the weapon's time-scale text

 protected:
  void late_update() override;

 private:
  engine::Partner<Cleared> counter_;
  int target_ = -1;  // the kill target, as first seen
};
