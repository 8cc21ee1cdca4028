#pragma once
// A creature's wandering: whenever its agent has no path, it walks to a random reachable
// point near it. Runs once per physics step.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

class enemycontroller;

namespace engine {
class NavAgent;
}

class BL_RandomBot : public engine::Component {
 public:
  engine::Handle<enemycontroller> ec;  // the controller on this object, taken before the first frame

  void RandomBots();
  engine::NavAgent* Agentt();

 protected:
  void start() override;
  void fixed_update() override;

 private:
  engine::Handle<engine::NavAgent> M_Agent;
};
