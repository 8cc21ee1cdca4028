#pragma once
// The play screen's readouts that need the level's state: the kills left to clear the level,
// the wave counter, which says "GET READY" until the first wave comes (its count then still
// reads 0), and the game-speed text, shown only while the player has the game run at another
// speed (not while the pause or an ad holds the clock).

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
  engine::Handle<engine::Text> kills_left;     // "12 KILLS LEFT"
  engine::Handle<engine::Object> speed_panel;  // holds the weapon's time-scale text
  // The wave counter's parts: its "WAVE" name and its "1/2" count (the spawner writes it), and
  // what shows in their place before the first wave.
  engine::Handle<engine::Object> wave_name, wave_count, wave_waiting;
  static constexpr const char* kWaitingText = "GET READY";

 protected:
  void late_update() override;

 private:
  engine::Partner<Cleared> counter_;
  int target_ = -1;  // the kill target, as first seen
};
