#pragma once
// The loading screen's bar fills over the 3 s before the level loads.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class LoadingView : public engine::Component {
 public:
  std::function<std::string(int level)> level_name;  // a level's name, from the level table (set by the builder)
  engine::Handle<engine::Object> screen;
  engine::Handle<engine::Image> bar;
  engine::Handle<engine::Text> title;

 protected:
  void late_update() override;

 private:
  double shown_at_ = -1.0;
};

}  // namespace game
