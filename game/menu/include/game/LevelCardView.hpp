#pragma once
// A level card: the lock over a level that cannot be chosen yet, the frame round the chosen one.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class menucode;

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace game {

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

}  // namespace game
