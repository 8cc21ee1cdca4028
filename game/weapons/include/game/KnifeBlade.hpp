#pragma once
// The knife shows in the hand while it swings, and is put away otherwise.

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

class KnifeBlade : public engine::Component {
 public:
  engine::Handle<engine::Animator> rig;  // the rig's animator
  engine::Handle<engine::MeshRenderer> blade;

 protected:
  void late_update() override;
};
