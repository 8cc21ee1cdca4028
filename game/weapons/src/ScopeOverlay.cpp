/*
 * Takes the weapon model and the crosshair out of view while the scope material is more than half
 * opaque. start() records the model's renderers and their layers, and late_update() touches them
 * only when that state flips.
 */
#include "game/ScopeOverlay.hpp"

#include "engine/core/object.hpp"
#include "engine/render/components.hpp"

namespace {

void collect(engine::Object& o, std::vector<engine::Handle<engine::MeshRenderer>>& into) {
  if (auto* r = o.get<engine::MeshRenderer>()) into.emplace_back(*r);
  for (std::size_t i = 0; i < o.child_count(); ++i) collect(o.child(i), into);
}

}  // namespace

void ScopeOverlay::start() {
  if (engine::Object* model = weaponModel.get()) collect(*model, parts_);
  // Entry i belongs to parts_[i], so both lists must keep the same order and length.
  for (const auto& p : parts_) layers_.push_back(p->layer);
}

void ScopeOverlay::late_update() {
  const bool shown = scopeMaterial && scopeMaterial->color.a > 0.5f;
  if (shown == shown_) return;
  shown_ = shown;
  // A layer no camera draws: the parts keep their own shown or hidden state for the weapon.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (engine::MeshRenderer* r = parts_[i].get()) r->layer = shown ? 0u : layers_[i];
  }
  for (const auto& h : crosshair) {
    if (engine::Object* o = h.get()) o->set_active(!shown);
  }
}
