#pragma once
// The level list's line under the cards: what to do, or which level START plays.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class menucode;

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LevelListHint : public engine::Component {
 public:
  std::function<std::string(int level)> level_name;  // a level's name, from the level table (set by the builder)
  engine::Handle<engine::Text> text;
  engine::Handle<menucode> menu;

 protected:
  void late_update() override;
};

}  // namespace game
