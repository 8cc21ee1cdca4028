#pragma once
// While the scope's reticle covers the view, the weapon model is not drawn behind it and the
// HUD's crosshair steps aside: the reticle is the aim.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/material.hpp"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

class ScopeOverlay : public engine::Component {
 public:
  engine::MaterialPtr scopeMaterial;                      // the reticle's picture; shown above half opacity
  engine::Handle<engine::Object> weaponModel;             // every renderer under it hides in the scope
  std::vector<engine::Handle<engine::Object>> crosshair;  // the HUD's crosshair parts

  bool reticle_shown() const { return shown_; }

 protected:
  void start() override;
  void late_update() override;

 private:
  std::vector<engine::Handle<engine::MeshRenderer>> parts_;
  std::vector<std::uint32_t> layers_;  // each part's own layer, for when the scope goes
  bool shown_ = false;
};
